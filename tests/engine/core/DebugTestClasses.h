#pragma once

#include "engine/core/DebuggerFrontEndClasses.h"
#include "engine/debug/DebugClasses.h"
#include "engine/input/InputClasses.h"
#include "engine/services/ServiceClasses.h"
#include "engine/system/SystemScreenClasses.h"
#include "support/HeadlessGameFixture.h"

namespace testsupport {

// The engine boot for tests plus the debugger, input, system-screen and service classes, so
// that the game object builds its overlay, sound tray and focus-lost screen by class.
inline void bootDebugClassesForTests() {
    bootEngineForTests();
    static bool registered = false;
    if (registered) return;
    registered = true;
    kestrel::registerDebuggerFrontEndClasses();
    kestrel::registerDebugClasses();
    kestrel::registerInputClasses();
    kestrel::registerSystemScreenClasses();
    kestrel::registerServiceClasses();
}

// A headless game whose overlay and windows exist.
class DebugGameTest : public HeadlessGameTest {
protected:
    static void SetUpTestSuite() { bootDebugClassesForTests(); }
};

}  // namespace testsupport
