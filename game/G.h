#pragma once

#include "platform/runtime/Object.h"

// The game's globals: its size and the zoom the start-up measured.
class G : public platform::Object {
public:
    G() = delete;

    // Makes the class and its statics known by name ("G"); run once by the boot.
    static void registerClass();

    static inline int width = 680;
    static inline int height = 512;
    // The zoom of the game on the stage it started on (0 until the game object is made).
    static inline double ratio = 0;
};
