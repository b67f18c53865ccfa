#pragma once

// Registers every game class by name; one boot step, after the engine's.
void registerGameClasses();
