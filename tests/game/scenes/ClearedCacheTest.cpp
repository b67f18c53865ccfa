// A line typed in the console that empties the bitmap cache while a screen shows its pictures
// (`call KsG.reset`, `call KsG.bitmap.clearCache`; the console's history keeps such a line for
// later sessions) destroys the graphics that the screen's sprites still hold. The program runs
// on at every moment of the menu and the score screen, and a restart of the screen shows its
// pictures again.
#include <string>

#include "SceneFixture.h"
#include "engine/core/KsBasic.h"
#include "engine/core/KsG.h"

namespace scenetest {
namespace {

using ClearedCacheTest = SceneTest;

TEST_F(ClearedCacheTest, ScreenRunsOnAfterItsPicturesLeaveTheCache) {
    const char* lines[] = {"call KsG.reset", "call KsG.bitmap.clearCache"};
    for (const ScreenMoment& m : screenMoments()) {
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
