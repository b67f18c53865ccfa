// A line typed in the console that empties the bitmap cache while a screen shows its pictures
// (`call KsG.reset`, `call KsG.bitmap.clearCache`; the console's history keeps such a line for
// later sessions) destroys the graphics that the screen's sprites still hold. The program runs
// on at every moment of the menu and the score screen, and a restart of the screen shows its
// pictures again.
#include <functional>
#include <string>

#include "SceneFixture.h"
#include "engine/core/KsBasic.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "game/MenuState.h"
#include "game/ScoreState.h"
#include "platform/display/text/TextField.h"

namespace scenetest {
namespace {

class ClearedCacheTest : public SceneTest {
protected:
    static void typeInConsole(const std::string& line) {
        kestrel::Console& console = *kestrel::KsG::game->debugger->console;
        console._input->set_text(line);
        console.processCommand();
    }
};

struct ScreenMoment {
    const char* where;
    const platform::ClassInfo* (*stateClass)();
    // Brings the screen to the moment of the line.
    std::function<void()> reach;
};

TEST_F(ClearedCacheTest, ScreenRunsOnAfterItsPicturesLeaveTheCache) {
    auto menu = [] { return platform::ClassInfo::of<MenuState>(); };
    auto score = [] { return platform::ClassInfo::of<ScoreState>(); };
    const ScreenMoment moments[] = {
        {"menu, during the credits", menu, [this] { run(1.5); }},
        {"menu, at the title", menu, [this] { run(9); }},
        {"menu, at the briefing", menu,
         [this] {
             run(9);
             click();
             run(3.5);
         }},
        {"menu, during the speech", menu,
         [this] {
             run(9);
             click();
             run(3.5);
             click();
             run(5);
         }},
        {"score, as the score arrives", score, [this] { run(4); }},
        {"score, waiting for the click", score, [this] { run(7); }},
    };
    const char* lines[] = {"call KsG.reset", "call KsG.bitmap.clearCache"};
    for (const ScreenMoment& m : moments) {
        for (const char* line : lines) {
            SCOPED_TRACE(std::string(m.where) + ": " + line);
            testsupport::TestTweenClock::start();
            start(m.stateClass());
            ASSERT_NO_THROW(m.reach());
            typeInConsole(line);
            ASSERT_NO_THROW(run(3));

            typeInConsole("resetState");
            ASSERT_NO_THROW(run(1.5));
            kestrel::KsBasic::visibleCount = 0;
            headless().frameAfter(FRAME_MS);
            EXPECT_GT(kestrel::KsBasic::visibleCount, 0) << "the restarted screen shows again";
        }
    }
}

}  // namespace
}  // namespace scenetest
