#pragma once

#include <stdexcept>

#include "app/ApplicationMain.h"
#include "engine/EngineClasses.h"
#include "game/GameClasses.h"
#include "platform/runtime/Process.h"
#include "EngineBoot.h"

namespace testsupport {

// The whole program booted as it boots itself (embedded resources, platform, engine, game and
// application classes, the asset catalogue), once per process. `workingDirectory` is where the
// program's manifest and assets lie; null keeps the current one (ctest runs the suites in the
// build's bin folder, beside them).
//
// No other boot can come first in the same process: the program's boot would register the
// classes booted already a second time, so that mix-up is refused rather than hidden.
inline void bootProgramForTests(const char* workingDirectory = nullptr) {
    if (bootedWorld() == BootedWorld::PROGRAM) return;
    if (bootedWorld() != BootedWorld::NONE) {
        throw std::logic_error(
            "the program's boot after another would register the classes booted already twice");
    }
    bootedWorld() = BootedWorld::PROGRAM;
    ApplicationMain::boot();
    releaseStaticsAfterTheTests([] {
        releaseGameStatics();
        kestrel::releaseEngineStatics();
    });
    if (workingDirectory) platform::Process::setWorkingDirectory(workingDirectory);
}

}  // namespace testsupport
