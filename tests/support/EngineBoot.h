#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "DisplayBoot.h"
#include "engine/EngineClasses.h"
#include "platform/runtime/Boot.h"

namespace testsupport {

// Runs `release` once the last test has run, as the program's shutdown releases its statics,
// so that none is left to the static destructors at exit.
inline void releaseStaticsAfterTheTests(void (*release)()) {
    class Release : public ::testing::Environment {
    public:
        explicit Release(void (*release)()) : _release(release) {}
        void TearDown() override { _release(); }

    private:
        void (*_release)();
    };
    ::testing::AddGlobalTestEnvironment(new Release(release));
}

// The seed of the runtime's random source in every headless game of the tests.
inline constexpr std::uint64_t TEST_SEED = 20261214;

// Registers the display and engine classes by name and sets the hub's defaults, once per
// process, as the program's own boot does in its platform and engine steps. Only what is
// missing is registered: nothing once the whole program is booted, only the engine's classes
// after the display boot.
inline void bootEngineForTests() {
    if (bootedWorld() == BootedWorld::ENGINE || bootedWorld() == BootedWorld::PROGRAM) return;
    bootDisplayForTests();
    bootedWorld() = BootedWorld::ENGINE;
    platform::Boot::add("engine classes for tests", kestrel::registerEngineClasses);
    platform::Boot::run();
    releaseStaticsAfterTheTests(kestrel::releaseEngineStatics);
}

}  // namespace testsupport
