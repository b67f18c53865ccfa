#pragma once

#include <vector>

#include "platform/runtime/Object.h"

// The game's globals: its logical size, the zoom the start-up measured, the running score and the
// weapon table. Static only.
class G : public platform::Object {
public:
    G() = delete;

    // Makes the class and its statics known by name ("G"); run once by the boot.
    static void registerClass();

    // Rebuilds the weapon table; the battle calls it at the start of every set-up.
    static void init();

    static inline int width = 680;
    static inline int height = 512;
    // The zoom of the game on the stage it started on (0 until the game object is made).
    static inline double ratio = 0;
    // Points of the current battle; only the menu resets it.
    static inline int score = 0;
    // The weapon table, one row per turret type (0 anti-aircraft, 1 cannon, 2 torpedo), six
    // columns each: two unused sizes, speed (pixels per second), range (pixels), fire delay
    // (updates) and an unused colour. Empty (no table) until init runs.
    static inline std::vector<std::vector<int>> BULLETS;

    // Column indices of BULLETS that the game reads.
    static constexpr int SPEED = 2;
    static constexpr int RANGE = 3;
    static constexpr int FIRE_DELAY = 4;
};
