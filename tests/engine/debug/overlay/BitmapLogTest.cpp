/*
 * Tests the overlay's bitmap log: stepping through logged bitmaps, wheel zoom and its clamping,
 * middle-button panning, removing and clearing entries, copying on add, emptying on a state
 * switch, and sizing a window made alone. The fixture reads the log's own text fields and canvas
 * directly. Each logged bitmap is one solid colour, so a single pixel read at the canvas centre
 * (168, 49) tells which entry is drawn. Tests drive the log by direct calls, synthesised wheel
 * events and button presses.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "OverlayFixture.h"
#include "engine/core/frontEnds/BitmapLogFrontEnd.h"
#include "engine/debug/BitmapLog.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "engine/math/KsPoint.h"
#include "engine/math/util/KsStringUtil.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/text/TextField.h"
#include "support/Pixels.h"

namespace overlaytest {
namespace {

using kestrel::BitmapLog;
using kestrel::KsG;
using platform::BitmapData;
using platform::Ref;

// Opaque ARGB colours, distinct so that one pixel names the shown entry.
constexpr std::uint32_t RED = 0xFFFF0000u;
constexpr std::uint32_t GREEN = 0xFF00FF00u;
constexpr std::uint32_t BLUE = 0xFF0000FFu;

// The colour is passed as a signed int, which is what the BitmapData constructor takes.
Ref<BitmapData> filled(int width, int height, std::uint32_t color) {
    return platform::make<BitmapData>(width, height, true, static_cast<int>(color));
}

// The overlay's bitmap log in the standard layout: 337 x 128, so its canvas is 337 x 98 with
// its centre at (168.5, 49).
class BitmapLogTest : public OverlayTest {
protected:
    BitmapLog& log() { return *overlay().bitmapLog; }
    std::string counter() { return log()._counterText->get_text(); }
    std::string footer() { return log()._footerText->get_text(); }
    std::string dimensions() { return log()._dimensionsText->get_text(); }
    std::uint32_t canvasAt(int x, int y) {
        return testsupport::pixelAt(*log().get__canvas(), x, y);
    }
    // Sends a bubbling wheel event with `delta` straight to the log; the tests below show each
    // positive step multiplying zoom by 1.25 and each negative one by 0.75.
    void wheel(int delta) {
        log().dispatchEvent(platform::make<platform::MouseEvent>(platform::MouseEvent::MOUSE_WHEEL,
                                                                 true, false, 0, 0, 0, 0, delta));
    }
    // Three sizes and colours; the first has no name, so its footer carries no quoted name.
    void addThree() {
        log().add(filled(32, 16, RED));
        log().add(filled(8, 8, GREEN), "green");
        log().add(filled(20, 10, BLUE), "blue");
    }
};

TEST_F(BitmapLogTest, ArrowsStepThroughTheListAndWrapAround) {
    ASSERT_FALSE(log().get_visible()) << "hidden until something is logged";
    addThree();
    EXPECT_TRUE(log().get_visible());
    EXPECT_EQ(counter(), "1/3") << "adding keeps the shown entry";
    EXPECT_EQ(dimensions(), "32x16");
    // 32 x 16 pixels at 4 bytes each gives 2048 bytes.
    EXPECT_EQ(footer(), kestrel::KsStringUtil::formatBytes(2048)) << "no name: the estimate only";
    EXPECT_EQ(canvasAt(168, 49), RED);
    // At zoom 1 the 32-wide bitmap spans x 152..184, so 40 left of centre is empty canvas.
    EXPECT_EQ(canvasAt(168 - 40, 49), 0u);

    struct Step {
        void (BitmapLog::*move)();
        const char* counter;
        const char* footer;
        std::uint32_t color;
    };
    // The third `next` wraps from 3/3 to 1/3, and `previous` then wraps from 1/3 back to 3/3.
    const Step steps[] = {
        {&BitmapLog::next, "2/3", "\"green\" | ", GREEN},
        {&BitmapLog::next, "3/3", "\"blue\" | ", BLUE},
        {&BitmapLog::next, "1/3", "", RED},
        {&BitmapLog::previous, "3/3", "\"blue\" | ", BLUE},
    };
    for (const Step& s : steps) {
        (log().*s.move)();
        SCOPED_TRACE(s.counter);
        EXPECT_EQ(counter(), s.counter);
        // rfind at position 0 checks that the footer starts with the expected name; the empty
        // prefix for the unnamed entry always matches.
        EXPECT_EQ(footer().rfind(s.footer, 0), 0u) << footer();
        EXPECT_EQ(canvasAt(168, 49), s.color);
    }
    // The arrow buttons do the same.
    log()._buttonRight->onMouseDown(nullptr);
    // The press acts on mouse up, after a down; from 3/3 it wraps to 1/3.
    log()._buttonRight->onMouseUp(nullptr);
    EXPECT_EQ(counter(), "1/3");
}

TEST_F(BitmapLogTest, TheWheelZoomsAndTheCounterButtonResets) {
    log().add(filled(32, 16, RED));
    for (int i = 0; i < 5; ++i) wheel(1);
    // 1.25^5 is about 3.05, so the 32 x 16 bitmap grows to about 97 x 49.
    EXPECT_DOUBLE_EQ(log().zoom, std::pow(1.25, 5));
    // About 97 x 49 pixels now, still centred.
    EXPECT_EQ(canvasAt(168 + 40, 49), RED);
    // Half of 97 is about 48, so 55 right of centre lies outside the picture while 40 lies inside.
    EXPECT_EQ(canvasAt(168 + 55, 49), 0u);
    wheel(-1);
    EXPECT_DOUBLE_EQ(log().zoom, std::pow(1.25, 5) * 0.75);

    // Panning by the middle button moves the picture with the pointer.
    headless().backend().mouseMove(100, 300);
    // The pointer at the middle press, (100, 300), is the pan origin; moving to (130, 310) gives
    // the offset (30, 10).
    log().onMiddleDown(nullptr);
    headless().backend().mouseMove(130, 310);
    log().update();
    EXPECT_DOUBLE_EQ(log()._curMouseOffset->x, 30);
    EXPECT_DOUBLE_EQ(log()._curMouseOffset->y, 10);
    log().onMiddleUp(nullptr);
    headless().backend().mouseMove(0, 0);
    log().update();
    EXPECT_DOUBLE_EQ(log()._curMouseOffset->x, 30) << "released: no more panning";

    log()._buttonText->onMouseDown(nullptr);
    log()._buttonText->onMouseUp(nullptr);
    EXPECT_DOUBLE_EQ(log().zoom, 1);
    EXPECT_DOUBLE_EQ(log()._curMouseOffset->x, 0);
    EXPECT_EQ(canvasAt(168 + 40, 49), 0u);
}

TEST_F(BitmapLogTest, TheZoomStaysFiniteAndAZeroZoomDrawsNothing) {
    log().add(filled(32, 16, RED));
    // A negative zoom is clamped to 0.
    log().set_zoom(-2);
    EXPECT_DOUBLE_EQ(log().zoom, 0);
    EXPECT_TRUE(log().refreshCanvas());
    EXPECT_EQ(canvasAt(168, 49), 0u) << "nothing to see at zoom 0";
    EXPECT_EQ(counter(), "1/1");
    wheel(1);
    // The wheel multiplies the zoom, so a zoom of 0 stays 0.
    EXPECT_DOUBLE_EQ(log().zoom, 0) << "the wheel never leaves 0";

    log().set_zoom(1);
    // Unclamped, 1.25^4000 would exceed the double range; the clamp holds it at MAX_ZOOM.
    for (int i = 0; i < 4000; ++i) log().set_zoom(log().zoom * 1.25);
    EXPECT_DOUBLE_EQ(log().zoom, BitmapLog::MAX_ZOOM);
    log().refreshCanvas();
    EXPECT_EQ(canvasAt(168, 49), RED) << "one bitmap pixel fills the canvas";
}

TEST_F(BitmapLogTest, ClearAtRemovesOneEntryAndIgnoresIndicesOutside) {
    addThree();
    log().previous();  // shows the last one, 3/3
    log().clearAt();
    EXPECT_EQ(counter(), "2/2") << "the new last entry is shown";
    EXPECT_EQ(canvasAt(168, 49), GREEN);
    // After one removal the valid indices are 0 and 1, so 2, 7 and -2 all fall outside.
    for (int outside : {2, 7, -2}) {
        log().clearAt(outside);
        EXPECT_EQ(log()._entries.size(), 2u) << outside;
    }
    log().clearAt(0);
    EXPECT_EQ(counter(), "1/1");
    EXPECT_EQ(canvasAt(168, 49), GREEN);

    // Removing the only entry leaves the picture and texts; clear blanks them.
    log().clearAt(0);
    EXPECT_TRUE(log()._entries.empty());
    EXPECT_EQ(counter(), "1/1");
    EXPECT_EQ(canvasAt(168, 49), GREEN);
    log().clearAt();  // empty: nothing happens
    log().clear();
    EXPECT_EQ(counter(), "0/0");
    EXPECT_EQ(dimensions(), "");
    EXPECT_EQ(footer(), "");
    EXPECT_EQ(canvasAt(168, 49), 0u);
    EXPECT_TRUE(log().get_visible());
}

TEST_F(BitmapLogTest, TheLogKeepsItsOwnCopyAndEmptiesOnAStateSwitch) {
    auto source = filled(32, 16, RED);
    // Added through the global front end, which reaches the same overlay log.
    KsG::bitmapLog->add(source, "source");
    // Repainting the source blue after adding leaves the logged copy red.
    source->fillRect(source->get_rect(), BLUE);
    log().refreshCanvas();
    EXPECT_EQ(canvasAt(168, 49), RED);
    EXPECT_FALSE(log().add(nullptr));
    EXPECT_EQ(log()._entries.size(), 1u);

    KsG::resetState();
    // The reset takes effect on the next frame, which empties the log.
    headless().frameAfter(17);
    EXPECT_TRUE(log()._entries.empty());
    EXPECT_EQ(counter(), "0/0");
    EXPECT_TRUE(log().get_visible()) << "the window stays open";
}

TEST_F(BitmapLogTest, AWindowMadeWithoutSizeWaitsForItsFirstResize) {
    // Made without a size, it has no canvas until the first resize.
    auto alone = platform::create<BitmapLog>();
    EXPECT_TRUE(alone->add(filled(4, 4, RED)));
    alone->resize(200, 100);
    ASSERT_TRUE(alone->get__canvas());
    EXPECT_EQ(alone->get__canvas()->get_width(), 200);
    // A 100-high window leaves 70 for the canvas, just as 128 leaves 98.
    EXPECT_EQ(alone->get__canvas()->get_height(), 70);
    EXPECT_EQ(testsupport::pixelAt(*alone->get__canvas(), 100, 35), RED);
    alone->resize(10, 10);  // the smallest size is 165 x 31
    EXPECT_EQ(alone->_width, 165);
    // The 31-pixel minimum height leaves a 1-pixel canvas.
    EXPECT_EQ(alone->get__canvas()->get_height(), 1);
    alone->destroy();
}

}  // namespace
}  // namespace overlaytest
