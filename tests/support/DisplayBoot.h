#pragma once

#include "platform/display/DisplayClasses.h"
#include "platform/runtime/Boot.h"

namespace testsupport {

// What this process has booted, each world holding the one before: nothing yet, the display
// classes alone (the platform's suites), the engine, or the whole program.
enum class BootedWorld { NONE, DISPLAY, ENGINE, PROGRAM };

inline BootedWorld& bootedWorld() {
    static BootedWorld booted = BootedWorld::NONE;
    return booted;
}

// Registers the display classes by name, once per process, as the program's platform step does.
inline void bootDisplayForTests() {
    if (bootedWorld() != BootedWorld::NONE) return;
    bootedWorld() = BootedWorld::DISPLAY;
    platform::Boot::add("display classes for tests", [] { platform::registerDisplayClasses(); });
    platform::Boot::run();
}

}  // namespace testsupport
