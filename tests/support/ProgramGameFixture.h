#pragma once

#include "HeadlessGameFixture.h"
#include "ProgramBoot.h"

namespace testsupport {

// A headless game in a process booted as the program boots itself: every game and application
// class is known by name and the program's asset catalogue is installed.
class ProgramGameTest : public HeadlessGameTest {
protected:
    static void SetUpTestSuite() { bootProgramForTests(); }
};

}  // namespace testsupport
