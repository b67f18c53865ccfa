#include <gtest/gtest.h>

#include "GameRun.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "platform/backend/Application.h"
#include "platform/display/list/Stage.h"
#include "platform/display/text/TextField.h"

namespace e2etest {
namespace {

constexpr int ESCAPE = 27;

// Escape is the program's quit key, heard on the stage whatever has the keyboard. The console's
// input line takes the keyboard from the game only (the engine's keyboard manager): pressing
// Escape there drops the line's focus, and releasing it then ends the program, as everywhere.
TEST(QuitKeyTest, EscapeOnTheConsoleLineDropsItsFocusThenEndsTheProgram) {
    GameRun run;
    platform::Stage& stage = *platform::Application::stage();
    kestrel::KsG::debugger->set_visible(true);
    stage.set_focus(kestrel::KsG::game->debugger->console->_input);
    run.frame();
    ASSERT_FALSE(kestrel::KsG::keys->enabled) << "the line has the keyboard";

    run.backend().keyDown(ESCAPE);
    EXPECT_EQ(stage.get_focus(), nullptr);
    EXPECT_TRUE(kestrel::KsG::keys->enabled);
    EXPECT_FALSE(stage.quitWasRequested());
    run.backend().keyUp(ESCAPE);
    EXPECT_TRUE(stage.quitWasRequested());
}

}  // namespace
}  // namespace e2etest
