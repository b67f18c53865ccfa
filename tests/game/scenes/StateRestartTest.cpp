// A restart of the menu or the score screen, at any point of its script, gives a fresh copy of
// the screen that runs its own script from the start, untouched by what the old one had begun.
#include <string>

#include "SceneFixture.h"
#include "engine/core/KsG.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/VCR.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "game/MenuState.h"
#include "game/ScoreState.h"
#include "platform/display/text/TextField.h"

namespace scenetest {
namespace {

class StateRestartTest : public SceneTest {
protected:
    // The debugger's restart button on even rounds, the console's resetState on odd ones.
    static void restart(int round) {
        auto& debugger = *kestrel::KsG::game->debugger;
        if (round % 2 == 0) {
            debugger.vcr->restartBtn->onMouseDown(nullptr);
            debugger.vcr->restartBtn->onMouseUp(nullptr);
        } else {
            debugger.console->_input->set_text("resetState");
            debugger.console->processCommand();
        }
    }
};

TEST_F(StateRestartTest, RestartedScreenRunsItsOwnScriptAfresh) {
    int round = 0;
    for (const ScreenMoment& m : screenMoments()) {
        SCOPED_TRACE(m.where);
        testsupport::TestTweenClock::start();
        start(m.stateClass());
        ASSERT_NO_THROW(m.reach());
        auto before = headless().state();
        ASSERT_EQ(platform::ClassInfo::of(*before), m.stateClass());

        restart(round++);
        // Long enough for everything the old screen had started, the speech's way into the
        // battle included, and for the fresh screen to reach the point where it waits for a
        // click.
        ASSERT_NO_THROW(run(12));
        auto after = headless().state();
        EXPECT_NE(after, before);
        ASSERT_EQ(platform::ClassInfo::of(*after), m.stateClass()) << "the screen left on its own";
        if (auto fresh = after.as<MenuState>()) {
            EXPECT_TRUE(fresh->okStart);
        } else {
            EXPECT_TRUE(after.as<ScoreState>()->okChange);
        }
    }
}

}  // namespace
}  // namespace scenetest
