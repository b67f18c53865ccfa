#pragma once

// Registers by name the application's classes: the entry's display classes, the asset
// catalogue and the built-in sounds. One boot step, after the game's.
void registerAppClasses();

// Makes the asset registry build the program's catalogue as its default library.
void installAssetCatalogue();
