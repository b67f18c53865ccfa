#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "OverlayFixture.h"
#include "engine/core/system/KsLinkedList.h"
#include "engine/core/system/KsQuadTree.h"
#include "engine/debug/GraphicMinimizeButton.h"
#include "engine/debug/Stats.h"
#include "engine/debug/StatsGraph.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/Shape.h"
#include "platform/display/text/TextField.h"

namespace overlaytest {
namespace {

using kestrel::KsG;
using kestrel::Stats;
using kestrel::StatsGraph;
using platform::Ref;

// A statistics window of its own, counting from the game clock 1000; the test sets the clock
// and calls the window as the game loop would.
class StatsTest : public debugtest::DebugWindowTest {
protected:
    void SetUp() override {
        debugtest::DebugWindowTest::SetUp();
        clock(1000);
        stats = platform::create<Stats>();
    }
    void clock(int ms) { headless().game().ticks = ms; }
    // One frame of the overlay at the given clock.
    void frameAt(int ms) {
        clock(ms);
        stats->update();
    }
    std::string right() { return stats->_rightTextField->get_text(); }
    // The texts of the cache counts that close the right column.
    static std::string caches() {
        return std::to_string(kestrel::KsQuadTree::_NUM_CACHED_QUAD_TREES) + "\n" +
               std::to_string(kestrel::KsLinkedList::_NUM_CACHED_KS_LIST);
    }

    Ref<Stats> stats;
};

TEST_F(StatsTest, APeriodEndsOnceMoreThan250MsHaveGone) {
    // The first frame counts the clock since 0, capped at 250: not yet more than 250.
    frameAt(1000);
    EXPECT_TRUE(stats->fpsGraph->history.empty());
    frameAt(1016);  // 266 ms
    ASSERT_EQ(stats->fpsGraph->history.size(), 1u);
    EXPECT_DOUBLE_EQ(stats->fpsGraph->history[0], 2 / 0.016) << "two frames in 16 ms";
    EXPECT_EQ(stats->_updateTimer, 16) << "the remainder carries over";

    frameAt(1250);  // exactly 250 more: no refresh
    EXPECT_EQ(stats->fpsGraph->history.size(), 1u);
    // A long stall counts 250 ms; with the 16 carried over this refreshes at once, measured over
    // the whole time since the last refresh, while the average runs from the start.
    frameAt(5000);
    ASSERT_EQ(stats->fpsGraph->history.size(), 2u);
    EXPECT_DOUBLE_EQ(stats->fpsGraph->history[0], 2 / 3.984);
    EXPECT_EQ(stats->fpsGraph->avgLabel->get_text(), "\nAvg: 1 fps") << "4 frames in 4 s";
    EXPECT_DOUBLE_EQ(stats->runningTime(), 4.0);
    // The frame-rate scale started at 0 .. the draw frame rate and a faster period widened it.
    EXPECT_DOUBLE_EQ(stats->fpsGraph->minValue, 0);
    EXPECT_DOUBLE_EQ(stats->fpsGraph->maxValue, 125);
    // The memory figure is the process's, in MB.
    EXPECT_GT(stats->memoryGraph->history[0], 0);
    EXPECT_NE(stats->memoryGraph->curLabel->get_text().find(" MB"), std::string::npos);
}

TEST_F(StatsTest, TextsShowThePreviousPeriodsAverages) {
    frameAt(1000);
    stats->kestrelUpdate(3);
    stats->kestrelUpdate(4);
    stats->activeObjects(10);
    stats->activeObjects(21);
    stats->kestrelDraw(5);
    stats->visibleObjects(7);
    stats->drawCalls(3);
    stats->drawCalls(4);
    frameAt(1016);
    // The first refresh shows the zeros computed before it.
    EXPECT_EQ(right(), "0 (0ms)\n0 (0ms)\n0\n" + caches());
    EXPECT_EQ(stats->updateTime, 7);
    EXPECT_EQ(stats->activeCount, 15) << "the integer part of 15.5";
    EXPECT_EQ(stats->drawTime, 5);
    EXPECT_EQ(stats->visibleCount, 7);
    EXPECT_EQ(stats->drawCallsCount, 3) << "the integer part of 3.5";

    // The next refresh divides those sums by this period's sample counts.
    stats->kestrelUpdate(9);
    stats->kestrelUpdate(9);
    stats->kestrelDraw(1);
    stats->kestrelDraw(1);
    stats->kestrelDraw(1);
    frameAt(1300);
    EXPECT_EQ(right(), "15 (3.5ms)\n7 (1.7ms)\n3\n" + caches());
    EXPECT_EQ(stats->updateTimeGraph->curLabel->get_text(), "3.5 ms");
    EXPECT_EQ(stats->updateTimeGraph->avgLabel->get_text(), "Update\nAvg: 1.8 ms")
        << "the mean of the graph's history, 0 and 3.5";
    // A period without any sample of a kind shows 0 instead of dividing by zero.
    frameAt(1600);
    EXPECT_EQ(stats->activeCount, 0);
    EXPECT_EQ(right(), "0 (0ms)\n0 (0ms)\n0\n" + caches());
    EXPECT_TRUE(std::isfinite(stats->updateTimeGraph->maxValue));
}

TEST_F(StatsTest, PausedWindowsDropSamplesAndStartBeginsAfresh) {
    frameAt(1000);
    stats->onFocusLost();
    stats->kestrelUpdate(5);
    frameAt(1400);
    EXPECT_EQ(stats->_updateMarker, 0);
    EXPECT_EQ(stats->_totalCount, 1);
    // Focus back: the clocks and counts go on where they were.
    stats->onFocus();
    frameAt(1416);
    EXPECT_EQ(stats->_totalCount, 2);
    EXPECT_EQ(stats->_initTime, 1000);
    stats->start();  // running: nothing changes
    EXPECT_EQ(stats->_initTime, 1000);
    stats->stop();
    clock(2000);
    stats->start();
    EXPECT_EQ(stats->_initTime, 2000);
    EXPECT_EQ(stats->_itvTime, 2000);
    EXPECT_EQ(stats->_totalCount, 0);
}

TEST_F(StatsTest, ToggleSizeWidensToTheLeftAndBack) {
    stats->updateBounds(nullptr);
    stats->reposition(500, 40);
    stats->toggleSize();
    EXPECT_EQ(stats->_width, 320);
    EXPECT_EQ(stats->get_x(), 340);
    EXPECT_TRUE(stats->drawTimeGraph->get_visible());
    EXPECT_TRUE(dynamic_cast<kestrel::GraphicMinimizeButton*>(
        stats->_toggleSizeButton->_icon->get_bitmapData().get()));
    EXPECT_DOUBLE_EQ(stats->_toggleSizeButton->get_x(), 320 - 10 - 3);
    stats->toggleSize();
    EXPECT_EQ(stats->_width, 160);
    EXPECT_EQ(stats->get_x(), 500);
    EXPECT_FALSE(stats->updateTimeGraph->get_visible());
    EXPECT_EQ(stats->_height, Stats::MIN_HEIGHT);
}

TEST_F(StatsTest, TheGameLoopFeedsEveryFrameThatRuns) {
    Stats& shown = *overlay().stats;
    const int updates = shown._updateMarker;
    const int draws = shown._drawMarker;
    const int frames = shown._totalCount;
    headless().frameAfter(17);
    EXPECT_EQ(shown._updateMarker, updates + 1);
    EXPECT_EQ(shown._activeObjectMarker, shown._updateMarker);
    EXPECT_EQ(shown._drawMarker, draws + 1);
    EXPECT_EQ(shown._visibleObjectMarker, shown._drawMarker);
    EXPECT_EQ(shown._drawCallsMarker, shown._drawMarker);
    EXPECT_EQ(shown._totalCount, frames + 1);
    // Losing the focus under auto-pause stops the window; the frames stop reaching it too.
    KsG::autoPause = true;
    headless().game().onFocusLost(nullptr);
    EXPECT_TRUE(shown._paused);
    headless().frameAfter(17);
    EXPECT_EQ(shown._totalCount, frames + 1);
}

TEST(StatsGraphTest, LabelsHistoryAndScale) {
    testsupport::bootEngineForTests();
    auto graph =
        platform::make<StatsGraph>(170, 20, 130, 40, Stats::DRAW_TIME_COLOR, "ms", 35, "Draw");
    EXPECT_EQ(graph->_width, 95);
    EXPECT_DOUBLE_EQ(graph->_axis->get_x(), 45);
    graph->update(2.25);
    EXPECT_EQ(graph->curLabel->get_text(), "2.3 ms");
    EXPECT_EQ(graph->avgLabel->get_text(), "Draw\nAvg: 2.3 ms");
    // One value so far: the scale has no height, and the line must still be drawable.
    EXPECT_DOUBLE_EQ(graph->minValue, graph->maxValue);
    for (int i = 1; i <= 30; ++i) graph->update(i);
    ASSERT_EQ(graph->history.size(), 30u);
    EXPECT_DOUBLE_EQ(graph->history.front(), 30);
    EXPECT_DOUBLE_EQ(graph->history.back(), 1) << "2.25 was pushed out";
    EXPECT_EQ(graph->minLabel->get_text(), "1 ms");
    EXPECT_EQ(graph->maxLabel->get_text(), "30 ms");
    EXPECT_DOUBLE_EQ(graph->average(), 15.5);
    graph->update(0, 99);
    EXPECT_EQ(graph->avgLabel->get_text(), "Draw\nAvg: 99 ms") << "a given average is shown";

    auto plain = platform::make<StatsGraph>(5, 20, 140, 40, Stats::FPS_COLOR, "fps");
    plain->update(60);
    EXPECT_EQ(plain->avgLabel->get_text(), "\nAvg: 60 fps");
}

}  // namespace
}  // namespace overlaytest
