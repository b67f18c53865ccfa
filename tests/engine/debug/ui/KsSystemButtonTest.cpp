/*
 * Tests a debug button sprite that shows an icon bitmap, dims while the pointer is over it and
 * calls its handler on a release that follows a press on it. play feeds a script of pointer events
 * to the button's handlers and checks the alpha and the handler's call count after each one. The
 * cases cover plain and toggle mode, a release with no press, and a disabled button; a second test
 * covers replacing the icon and destroying the button.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/debug/ui/KsSystemButton.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/BitmapData.h"

namespace {

using kestrel::KsSystemButton;

// Pointer events as the stage delivers them to the button: o = over, u = out, d = down on it,
// r = release over it.
struct Step {
    char event;
    // Over a plain button this is 0.8 and otherwise 1.0; a latched toggle button shows 0.3 while
    // hovered and 0.5 once the pointer leaves.
    double alpha;  // the button's alpha after the event
    int clicks;    // the handler's calls so far
};

// clicks is taken by reference so each step reads the count that the handler's closure keeps
// updating.
void play(KsSystemButton& button, const std::vector<Step>& steps, const int& clicks) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(std::string("step ") + std::to_string(i) + " '" + steps[i].event + "'");
        switch (steps[i].event) {
            // The handlers are given nullptr as the event.
            case 'o': button.onMouseOver(nullptr); break;
            case 'u': button.onMouseOut(nullptr); break;
            case 'd': button.onMouseDown(nullptr); break;
            case 'r': button.onMouseUp(nullptr); break;
        }
        EXPECT_NEAR(button.get_alpha(), steps[i].alpha, 1e-9);
        EXPECT_EQ(clicks, steps[i].clicks);
    }
}

TEST(KsSystemButtonTest, HoverDimsAndAClickNeedsAPressOnTheButton) {
    struct Case {
        const char* name;
        bool toggleMode;
        bool enabled;
        std::vector<Step> steps;
        bool toggled;
    };
    // In the third case one press allows one click: the second release leaves the count at 1.
    const std::vector<Case> cases = {
        {"plain button: a click flips toggled but keeps the alpha",
         false,
         true,
         {{'o', 0.8, 0}, {'d', 0.8, 0}, {'r', 0.8, 1}, {'u', 1.0, 1}},
         true},
        {"toggle mode: the latched state shows by alpha",
         true,
         true,
         {{'o', 0.8, 0}, {'d', 0.8, 0}, {'r', 0.3, 1}, {'u', 0.5, 1}},
         true},
        // A release elsewhere never reaches the button: the next release over it counts.
        {"press on it, release elsewhere, release over it later",
         false,
         true,
         {{'d', 1.0, 0}, {'r', 1.0, 1}, {'r', 1.0, 1}},
         true},
        {"a release without a press on it does nothing", false, true, {{'r', 1.0, 0}}, false},
        {"disabled: clicks do nothing, hover still dims",
         true,
         false,
         {{'o', 0.8, 0}, {'d', 0.8, 0}, {'r', 0.8, 0}, {'u', 1.0, 0}},
         false},
    };
    // toggled flips on each click in both modes, so after one click it ends true for plain and
    // toggle buttons alike.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        // The handler closure captures the case's counter; the third argument turns on toggle
        // mode.
        auto button = platform::make<KsSystemButton>(
            platform::make<platform::BitmapData>(11, 11), [&clicks] { ++clicks; }, c.toggleMode);
        // enabled is set after construction; when it is false, hover still changes the alpha but
        // no click is counted.
        button->enabled = c.enabled;
        play(*button, c.steps, clicks);
        EXPECT_EQ(button->toggled, c.toggled);
    }
}

// changeIcon swaps the bitmap shown by the existing _icon child instead of adding another, so the
// child count stays at 1.
TEST(KsSystemButtonTest, ChangeIconReplacesTheShownIconAndDestroyStopsTheButton) {
    int clicks = 0;
    auto first = platform::make<platform::BitmapData>(11, 11);
    auto button = platform::make<KsSystemButton>(first, [&clicks] { ++clicks; });
    ASSERT_EQ(button->get_numChildren(), 1);
    auto second = platform::make<platform::BitmapData>(8, 8);
    button->changeIcon(second);
    EXPECT_EQ(button->get_numChildren(), 1);
    EXPECT_EQ(button->_icon->get_bitmapData(), second);

    // Built without an icon, the button has no children at all.
    auto empty = platform::make<KsSystemButton>();
    EXPECT_EQ(empty->get_numChildren(), 0) << "a button without an icon is an empty sprite";

    // After destroy the mouseUp listener and upHandler are gone, and even calling the press and
    // release handlers directly leaves the count at 0.
    button->destroy();
    EXPECT_FALSE(button->hasEventListener("mouseUp"));
    EXPECT_FALSE(button->upHandler);
    button->onMouseDown(nullptr);
    button->onMouseUp(nullptr);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
