#pragma once

// Registers the menu, the score screen, the submarine and the sea and wreck effects by name.
void registerSceneClasses();
