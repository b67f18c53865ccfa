#pragma once

// Registers every game class by name; one boot step, after the engine's.
void registerGameClasses();

// Empties the game's static Refs (PlayState::ref); the program's shutdown runs it before the
// engine's releaseEngineStatics, the reverse of the boot's steps.
void releaseGameStatics();
