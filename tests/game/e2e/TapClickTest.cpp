#include <string>

#include <gtest/gtest.h>

#include "GameRun.h"
#include "engine/core/KsSprite.h"
#include "game/MenuState.h"
#include "platform/backend/InputScript.h"

// A namespace of its own: the unity build puts this file beside the other whole-game tests.
namespace e2etest::tapclick {
namespace {

constexpr int FRAMES_PER_SECOND = 61;

MenuState* menuOf(GameRun& run) { return dynamic_cast<MenuState*>(run.state().get()); }

// A touchpad's tap on the title's START: the button's press and release come between the same
// two frames, here from an input script that gives both on one frame. The game reads the press
// in one update and the release in the next, so the tap leaves the title for the briefing.
TEST(TapClick, ATapOnStartLeavesTheTitle) {
    GameRun run;
    ASSERT_TRUE(run.frameUntil([&] { return menuOf(run) && menuOf(run)->okStart; },
                               60 * FRAMES_PER_SECOND));
    const kestrel::KsSprite& start = *menuOf(run)->start;
    const std::string x = std::to_string(static_cast<int>(start.x + start.width / 2));
    const std::string y = std::to_string(static_cast<int>(start.y + start.height / 2));
    const std::string tap = std::to_string(run.backend().frameCount() + 1);
    run.backend().setScript(platform::InputScript::parse(
        tap + " mousemove " + x + " " + y + "\n" + tap + " mousedown 0\n" + tap + " mouseup 0\n",
        nullptr));
    EXPECT_TRUE(run.frameUntil([&] { return !menuOf(run)->okStart; }, 10));
    EXPECT_TRUE(run.frameUntil([&] { return menuOf(run)->okContinue; }, 10 * FRAMES_PER_SECOND))
        << "the briefing and its CONTINUE prompt follow";
}

}  // namespace
}  // namespace e2etest::tapclick
