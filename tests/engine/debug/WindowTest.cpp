/*
 * Tests the debugger's Window: pointer dragging and resizing read back from rendered frames,
 * clamping of position and size to bounds, stored visibility settings, and text field creation.
 * boxOf() finds the window body on the rendered frame by one sampled colour, so WindowPointerTest
 * hides every other window first. The settings tests write the "windowSettings" entry, flush, and
 * call restart() to read it back the way a new program start would. Window ids and the static
 * WINDOW_AMOUNT count only windows that cannot be closed, and each id indexes one entry of the
 * stored list.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DebugWindowFixture.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/debug/BitmapLog.h"
#include "engine/debug/Console.h"
#include "engine/debug/DebuggerUtil.h"
#include "engine/debug/Log.h"
#include "engine/debug/Stats.h"
#include "engine/debug/Watch.h"
#include "engine/debug/Window.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/Rectangle.h"

namespace {

using kestrel::KsG;
using kestrel::Window;
using platform::Dynamic;
using platform::Ref;

// A pixel rectangle; defaulted equality lets EXPECT_EQ compare boxes, and operator<< prints them
// when a check fails.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

// The smallest box around every pixel of the colour (empty when there is none).
Box boxOf(const platform::BitmapData& frame, int color) {
    // Starting with left and top past the far edge and right and bottom at -1 lets the first match
    // set all four values; a bottom still at -1 afterwards means no pixel matched.
    int left = frame.get_width(), top = frame.get_height(), right = -1, bottom = -1;
    for (int y = 0; y < frame.get_height(); ++y) {
        for (int x = 0; x < frame.get_width(); ++x) {
            if (frame.getPixel32(x, y) != color) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    // Sizes are inclusive, e.g. matches in columns 100 to 199 give a width of 100.
    return {left, top, right - left + 1, bottom - top + 1};
}

// One closable, resizable window of 100 x 60 at (100, 100) alone on the shown overlay, whose
// bounds are the screen's (2, 21) to (678, 509).
class WindowPointerTest : public debugtest::DebugWindowTest {
protected:
    // Non-closable windows from the overlay would share the body colour, so they are hidden before
    // the first frame is rendered.
    void SetUp() override {
        debugtest::DebugWindowTest::SetUp();
        window = platform::create<Window>("Test", nullptr, 100, 60, true, nullptr, true);
        window->set_x(100);
        window->set_y(100);
        overlay().addWindow(window);
        for (const auto& other : overlay()._windows) {
            if (other != window) other->set_visible(false);
        }
        KsG::debugger->set_visible(true);
        headless().frames(1);  // the window reaches the stage and wires its pointer handlers
        // (150, 140) lies inside the body, which spans y 115 to 159 below the title bar, so this
        // samples the body's own colour.
        bodyColor = frame().getPixel32(150, 140);
    }
    const platform::BitmapData& frame() { return *headless().stage().renderFrame(); }
    // The body is the window less its 15-pixel title bar.
    Box body() { return boxOf(frame(), bodyColor); }
    void drag(double fromX, double fromY, double toX, double toY) {
        headless().backend().mouseMove(fromX, fromY);
        headless().backend().mouseDown();
        headless().backend().mouseMove(toX, toY);
        headless().backend().mouseUp();
    }

    Ref<Window> window;
    int bodyColor = 0;
};

TEST_F(WindowPointerTest, TitleBarDragsAndHandleResizesWithinTheBounds) {
    // The window sits at (100, 100) and is 100 x 60, so its body is (100, 115) and 100 x 45.
    ASSERT_EQ(body(), (Box{100, 115, 100, 45}));
    struct Case {
        const char* name;
        double fromX, fromY, toX, toY;
        Box expected;
    };
    // Clamping uses bounds (2, 21) to (678, 509): the right edge gives x = 678 - 100 = 578, the
    // bottom gives y = 509 - 60 = 449 and a body at 464, and the top gives a body at 21 + 15 = 36.
    // A resize by (+40, +30) yields a window of 140 x 90 and a body of 140 x 75, while the
    // smallest window of 50 x 30 leaves a body of 50 x 15.
    const Case cases[] = {
        {"drag by the title bar", 120, 105, 220, 305, {200, 315, 100, 45}},
        {"drag past the right edge", 120, 105, 900, 105, {578, 115, 100, 45}},
        {"drag past the top-left corner", 120, 105, -50, -50, {2, 36, 100, 45}},
        {"drag past the bottom edge", 120, 105, 120, 900, {100, 464, 100, 45}},
        {"resize by the handle", 195, 155, 235, 185, {100, 115, 140, 75}},
        {"press on the handle without moving", 195, 155, 195, 155, {100, 115, 100, 45}},
        {"resize below the smallest size", 195, 155, 110, 105, {100, 115, 50, 15}},
        {"press on the body moves nothing", 150, 140, 300, 300, {100, 115, 100, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the fixture's size and position, so the cases do not build
        // on one another.
        window->resize(100, 60);
        window->reposition(100, 100);
        drag(c.fromX, c.fromY, c.toX, c.toY);
        EXPECT_EQ(body(), c.expected);
        EXPECT_FALSE(window->_dragging || window->_resizing) << "the release ends it";
    }
}

TEST_F(WindowPointerTest, TheCloseButtonTakesTheWindowOffTheOverlay) {
    // The 8 x 8 button sits 3 pixels from the top-right corner.
    drag(193, 107, 193, 107);
    EXPECT_FALSE(overlay().contains(window));
    EXPECT_EQ(std::count(overlay()._windows.begin(), overlay()._windows.end(), window), 0);
    EXPECT_EQ(body(), Box{}) << "nothing of the window is drawn any more";
}

TEST_F(WindowPointerTest, AHiddenOverlayLetsThePointerThrough) {
    // With the overlay hidden, the title-bar drag must neither move the window nor register
    // hovering over the header.
    KsG::debugger->set_visible(false);
    drag(120, 105, 220, 305);
    EXPECT_EQ(window->get_x(), 100);
    EXPECT_FALSE(window->_overHeader);
}

using WindowBoundsTest = debugtest::DebugWindowTest;

// Bounds that are smaller than the window pin it by the right and bottom edges, e.g. x = 10 + 80 -
// 100 = -10 and y = 10 + 40 - 60 = -10. "Past the right and bottom" gives 300 - 100 = 200 and 200
// - 60 = 140.
TEST_F(WindowBoundsTest, BoundKeepsTheWindowInsideAndTheFarEdgeWins) {
    struct Case {
        const char* name;
        platform::Rectangle bounds;
        double x, y;
        double expectedX, expectedY;
    };
    const Case cases[] = {
        {"inside", {0, 0, 300, 200}, 50, 50, 50, 50},
        {"past the right and bottom", {0, 0, 300, 200}, 250, 180, 200, 140},
        {"before the left and top", {10, 20, 300, 200}, -10, -10, 10, 20},
        {"bounds smaller than the window", {10, 10, 80, 40}, 0, 0, -10, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = platform::create<Window>("Test", nullptr, 100, 60, true, nullptr, true);
        window->updateBounds(platform::make<platform::Rectangle>(c.bounds));
        window->reposition(c.x, c.y);
        EXPECT_EQ(window->get_x(), c.expectedX);
        EXPECT_EQ(window->get_y(), c.expectedY);
    }
}

TEST_F(WindowBoundsTest, SizesStayBetweenTheSmallestAndTheBoundsAndTheBoundsWin) {
    // A requested size of 0 x 0 is stored as is; only updateSize() raises it to the smallest size
    // of 50 x 30.
    auto window = platform::create<Window>("Test", nullptr, 0, 0, true, nullptr, true);
    EXPECT_EQ(window->_width, 0) << "a window made without a size keeps it until sized";
    window->updateSize();
    EXPECT_EQ(window->_width, 50);
    EXPECT_EQ(window->_height, 30);

    window->updateBounds(platform::make<platform::Rectangle>(0, 0, 40, 400));
    // The width is capped by the 40-pixel bounds, even below the smallest width of 50, and the
    // height 80.9 keeps only its whole part, 80.
    window->resize(-120.7, 80.9);
    EXPECT_EQ(window->_width, 40) << "bounds narrower than the smallest width";
    EXPECT_EQ(window->_height, 80);
}

using WindowSettingsTest = debugtest::DebugWindowTest;

TEST_F(WindowSettingsTest, AHiddenWindowStaysHiddenAfterARestart) {
    // The overlay's windows that cannot be closed take the ids 0 to 4 in this order.
    ASSERT_EQ(overlay().log->_id, 0);
    EXPECT_EQ(overlay().bitmapLog->_id, 1);
    EXPECT_EQ(overlay().watch->_id, 2);
    EXPECT_EQ(overlay().console->_id, 3);
    EXPECT_EQ(overlay().stats->_id, 4);
    // An attached top-bar button is expected to follow the window's visibility; toggled means
    // hidden.
    auto button = platform::make<kestrel::KsSystemButton>(nullptr, nullptr, true);
    overlay().log->toggleButton = button;

    overlay().log->toggleVisible();
    EXPECT_FALSE(overlay().log->get_visible());
    EXPECT_TRUE(button->toggled) << "the top-bar button shows the window hidden";
    EXPECT_EQ(saved("windowSettings").at(0), Dynamic(false));

    restart();
    EXPECT_FALSE(overlay().log->get_visible());
    EXPECT_TRUE(overlay().watch->get_visible());
    overlay().log->setVisible(true);

    restart();
    EXPECT_TRUE(overlay().log->get_visible());
}

TEST_F(WindowSettingsTest, StoredSettingsAreReadEntryByEntryAndANonListIsReplaced) {
    struct Case {
        const char* name;
        Dynamic stored;
        bool log, watch, console, stats;
    };
    // Only a real true shows a window: in the second case the 1 and the "true" hide the watch and
    // the console, and the missing fifth entry hides the stats window. In the third case the
    // missing entries 3 and 4 hide the console and the stats window.
    const Case cases[] = {
        {"not a list", Dynamic("hidden"), true, true, true, true},
        {"only true shows", Dynamic::array({false, true, Dynamic(1), Dynamic("true")}), false,
         false, false, false},
        {"a short list hides the rest", Dynamic::array({true, true, true}), true, true, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KsG::save->data.setField("windowSettings", c.stored);
        KsG::save->flush();
        restart();
        EXPECT_EQ(overlay().log->get_visible(), c.log);
        EXPECT_EQ(overlay().watch->get_visible(), c.watch);
        EXPECT_EQ(overlay().console->get_visible(), c.console);
        EXPECT_EQ(overlay().stats->get_visible(), c.stats);
        ASSERT_TRUE(saved("windowSettings").isArray());
    }
    // The text that was no list gave way to the ten defaults; the bitmap log (id 1) then hid
    // itself until something is logged, and stored that.
    KsG::save->data.setField("windowSettings", Dynamic(7));
    KsG::save->flush();
    restart();
    EXPECT_EQ(saved("windowSettings").toString(),
              "[true,false,true,true,true,true,true,true,true,true]");
}

TEST_F(WindowSettingsTest, TheEleventhWindowStartsHiddenAndShowingItExtendsTheList) {
    std::vector<Ref<Window>> extra;
    while (Window::WINDOW_AMOUNT <= 10) extra.push_back(platform::create<Window>("More"));
    ASSERT_EQ(extra.back()->_id, 10);
    EXPECT_TRUE(extra[extra.size() - 2]->get_visible());
    EXPECT_FALSE(extra.back()->get_visible());
    // Showing the window writes an eleventh entry rather than leaving the list at ten.
    extra.back()->setVisible(true);
    EXPECT_EQ(saved("windowSettings").length(), 11);
    EXPECT_EQ(saved("windowSettings").at(10), Dynamic(true));

    // A closable window gets id -1, is visible regardless of any stored setting, and leaves
    // WINDOW_AMOUNT unchanged.
    auto closable = platform::create<Window>("Tracker", nullptr, 0, 0, true, nullptr, true);
    EXPECT_EQ(closable->_id, -1) << "a closable window takes no id";
    EXPECT_TRUE(closable->get_visible());
    EXPECT_EQ(Window::WINDOW_AMOUNT, 11);
}

}  // namespace

namespace {

TEST(DebuggerUtilTest, TextFieldsTakeTheirAlphaFromTheColoursHighByte) {
    struct Case {
        int color;
        int rgb;
        double alpha;
    };
    // The high byte becomes the alpha over 255, e.g. 0x80 gives 128/255, while the low 24 bits
    // become the text colour.
    const Case cases[] = {
        {static_cast<int>(0xFFFFFFFFu), 0xFFFFFF, 1.0},
        {static_cast<int>(0x80FF0000u), 0xFF0000, 128.0 / 255},
        {0x0000FF00, 0x00FF00, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        auto field = kestrel::DebuggerUtil::createTextField(3, 4, c.color, 14);
        EXPECT_EQ(field->get_x(), 3);
        EXPECT_EQ(field->get_y(), 4);
        EXPECT_EQ(*field->get_defaultTextFormat()->color, c.rgb);
        EXPECT_EQ(*field->get_defaultTextFormat()->size, 14);
        EXPECT_NEAR(field->get_alpha(), c.alpha, 1e-9);
        EXPECT_FALSE(field->get_selectable());
        EXPECT_FALSE(field->get_multiline());
    }
}

}  // namespace
