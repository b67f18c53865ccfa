#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OverlayFixture.h"
#include "engine/debug/BitmapLog.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/KsDebuggerLayout.h"
#include "engine/debug/Log.h"
#include "engine/debug/Stats.h"
#include "engine/debug/Watch.h"

namespace overlaytest {
namespace {

using kestrel::KsDebuggerLayout;
using kestrel::KsG;

// Windows drawn at a fractional x cover the pixel that holds most of their edge.
struct Layout {
    const char* name;
    KsDebuggerLayout layout;
    Box console, log, watch, stats, bitmapLog;  // x, y, width, height of each window
};

// Every window's box on the 680 x 512 stage; the windows stay in (2, 21) .. (678, 509).
const Layout LAYOUTS[] = {
    {"STANDARD",
     KsDebuggerLayout::STANDARD,
     {2, 474, 676, 35},
     {2, 346, 337, 128},
     {341, 346, 337, 128},
     {518, 21, 160, 195},
     {2, 216, 337, 128}},
    {"MICRO",
     KsDebuggerLayout::MICRO,
     {174, 474, 332, 35},
     {2, 441, 170, 68},
     {508, 441, 170, 68},
     {518, 21, 160, 195},
     {2, 372, 170, 68}},
    {"BIG",
     KsDebuggerLayout::BIG,
     {2, 474, 676, 35},
     {2, 218, 337, 256},
     {341, 218, 337, 256},
     {518, 21, 160, 195},
     {2, 21, 337, 182}},
    {"TOP",
     KsDebuggerLayout::TOP,
     {2, 21, 676, 35},
     {2, 52, 337, 128},
     {341, 52, 337, 128},
     {518, 314, 160, 195},
     {2, 184, 337, 128}},
    {"LEFT",
     KsDebuggerLayout::LEFT,
     {2, 474, 676, 35},
     {2, 21, 226, 226},
     {2, 249, 226, 228},
     {518, 21, 160, 195},
     {231, 21, 226, 226}},
    {"RIGHT",
     KsDebuggerLayout::RIGHT,
     {2, 474, 676, 35},
     {452, 21, 226, 226},
     {452, 249, 226, 228},
     {2, 21, 160, 195},
     {223, 21, 226, 226}},
};

// The drawn box of a window of this size and place: its shadow lies 2 pixels below it.
Box withShadow(Box b) { return {b.x, b.y, b.width, b.height + 2}; }
// The bitmap log casts no shadow.
Box withoutShadow(Box b) { return b; }

using KsDebuggerLayoutTest = OverlayTest;

TEST_F(KsDebuggerLayoutTest, EachLayoutDrawsTheWindowsWhereItsTableSays) {
    for (const Layout& l : LAYOUTS) {
        SCOPED_TRACE(l.name);
        KsG::debugger->setLayout(l.layout);
        EXPECT_EQ(drawnBox(*overlay().console), withShadow(l.console));
        EXPECT_EQ(drawnBox(*overlay().log), withShadow(l.log));
        EXPECT_EQ(drawnBox(*overlay().watch), withShadow(l.watch));
        EXPECT_EQ(drawnBox(*overlay().stats), withShadow(l.stats));
        EXPECT_EQ(drawnBox(*overlay().bitmapLog), withoutShadow(l.bitmapLog));
    }
}

TEST_F(KsDebuggerLayoutTest, AResizeKeepsTheLayoutAndTheWindowsInsideTheNewBounds) {
    KsG::debugger->setLayout(KsDebuggerLayout::MICRO);
    overlay().console->reposition(300, 100);  // a user's move is lost on a resize
    overlay().onResize(400, 300);
    EXPECT_EQ(overlay()._layout, KsDebuggerLayout::MICRO);
    EXPECT_EQ(overlay()._screenBounds->toString(), "(x=2, y=21, w=396, h=276)");
    // Console: 400 / 2 - 8 wide, beside the 100-wide log, against the bottom edge.
    EXPECT_EQ(overlay().console->get_x(), 104);
    EXPECT_EQ(overlay().console->get_y(), 297 - 35);
    EXPECT_EQ(overlay().console->_width, 192);

    // Bounds lower than a window's minimum: the bounds win and the window sits at their top.
    overlay().onResize(120, 40);
    EXPECT_EQ(overlay().console->_height, 16);
    EXPECT_EQ(overlay().console->get_y(), 21);
}

}  // namespace
}  // namespace overlaytest
