#pragma once
// Wrong way: the engine reaching up into the game.
#include "game/Plane.h"
