/*
 * Checks that properties written and read by name through Reflect go through the display objects'
 * own setters and getters, on Sprite and on the TextField and Shape subclasses, and that a Shape
 * reports its runtime class name. Display support is booted once for the whole suite before any
 * test runs.
 */
#include <gtest/gtest.h>

#include "platform/display/list/Shape.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"
#include "support/DisplayBoot.h"

using platform::Dynamic;
using platform::make;
using platform::Reflect;

namespace {

class DisplayByNameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::bootDisplayForTests(); }
};

// Tweens and other by-name writers move and fade display objects through these names; each
// write must reach the object's own setter (a rotation is kept within -180..180, for one).
TEST_F(DisplayByNameTest, PlacementAndAlphaReadAndWriteThroughTheSetters) {
    struct Case {
        const char* name;
        double written;
        double read;
    };
    // The rotation case writes 270 and expects 270 − 360 = −90 back.
    const Case cases[] = {
        {"x", 12.5, 12.5},    {"y", -3, -3},          {"scaleX", 2, 2},
        {"scaleY", 0.5, 0.5}, {"rotation", 270, -90}, {"alpha", 0.25, 0.25},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh Sprite, so no earlier write can change a later read.
        auto sprite = make<platform::Sprite>();
        Dynamic target(sprite);
        EXPECT_TRUE(Reflect::setProperty(target, c.name, c.written)) << c.name;
        // Values come back as Dynamic and are read as doubles through toFloat.
        EXPECT_DOUBLE_EQ(Reflect::getProperty(target, c.name).toFloat(), c.read) << c.name;
    }
}

TEST_F(DisplayByNameTest, SubclassesInheritThePropertiesAndKeepTheirOwn) {
    auto field = make<platform::TextField>();
    EXPECT_TRUE(Reflect::setProperty(Dynamic(field), "alpha", 0.5));
    EXPECT_DOUBLE_EQ(field->get_alpha(), 0.5);
    EXPECT_TRUE(Reflect::setProperty(Dynamic(field), "text", Dynamic("ready")));
    EXPECT_EQ(field->get_text(), "ready");

    auto shape = make<platform::Shape>();
    EXPECT_TRUE(Reflect::setProperty(Dynamic(shape), "visible", false));
    EXPECT_FALSE(shape->get_visible());
    // The runtime name is the dotted, package-qualified one.
    EXPECT_EQ(platform::ClassInfo::of(*shape)->name(), "platform.display.Shape");
}

}  // namespace
