/*
 * Tests the bar widget: how a set value is clamped into the range and turned into a percent, when
 * the empty and fill callbacks run, and which pixels each fill direction draws from the filled
 * image over the empty one. The tests also cover what happens when values are not finite, how the
 * gradient and image variants draw, and how the cached bitmaps are keyed and shared. They also
 * check how a bar copies a field and position from a parent sprite, and how it is made and
 * inspected by class name. Each check draws the bar through the fixture's `frame` and reads pixels
 * back with `pixel`, comparing them against the two default colours below.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsSpriteTestFixture.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/TrackerProfile.h"
#include "engine/extras/ui/KsBar.h"
#include "engine/extras/ui/KsBarFillDirection.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsBarFrames.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"
#include "platform/runtime/ThrownValue.h"

namespace {

using kestrel::KsBar;
using kestrel::KsBarFillDirection;
using kestrel::KsG;
using platform::Dynamic;
using platform::Ref;
using D = KsBarFillDirection;

// Pixel values that the default empty and filled images show; drawn frames are compared against
// them.
constexpr unsigned EMPTY_GREEN = 0xFF005100u;
constexpr unsigned FILL_GREEN = 0xFF00F400u;
// Used to spoil a bar's value so that its percent can no longer be drawn.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Bars drawn through one 680 x 512 camera, without a game object.
class KsBarTest : public spritetest::SpriteWorld {
protected:
    // Places the bar at the origin with no parent and an empty field name; by default it is 100 x
    // 10, ranges over 0..100 and has no border.
    static Ref<KsBar> bar(D direction = D::LEFT_TO_RIGHT, int width = 100, int height = 10,
                          double min = 0, double max = 100, bool border = false) {
        return platform::create<KsBar>(0, 0, direction, width, height, nullptr, "", min, max,
                                       border);
    }

    // Which pixels along the bar's fill axis (its middle line) show the filled colour.
    std::vector<bool> filledAlongAxis(const Ref<KsBar>& shown, bool horizontal, unsigned fill) {
        // One frame is drawn and read back for each call, so the result reflects the bar's state
        // at the time of the call.
        const Ref<platform::BitmapData> drawn = frame({shown});
        // For a horizontal 100 x 10 bar this samples x = 0..99 at y = 5; for a vertical 10 x 100
        // bar it samples y = 0..99 at x = 5.
        const int length = horizontal ? shown->barWidth : shown->barHeight;
        std::vector<bool> filled;
        for (int i = 0; i < length; ++i) {
            const int px = horizontal ? i : shown->barWidth / 2;
            const int py = horizontal ? shown->barHeight / 2 : i;
            filled.push_back(pixel(drawn, px, py) == fill);
        }
        return filled;
    }

    // Builds the expected mask: true for indices in [from, to) and false elsewhere, so span(100,
    // 0, 0) means nothing is filled.
    static std::vector<bool> span(int length, int from, int to) {
        std::vector<bool> expected(static_cast<std::size_t>(length), false);
        for (int i = from; i < to; ++i) expected[static_cast<std::size_t>(i)] = true;
        return expected;
    }
};

// The table below encodes the expected percent as the whole part of value / range * 100. It also
// encodes that the empty callback runs whenever the stored value reaches the minimum, and the fill
// callback whenever it reaches the maximum.
TEST_F(KsBarTest, ValuesArePutInTheRangeWithPercentAndCallbacksOnEveryCall) {
    struct Case {
        double min, max, set;
        double stored, percent;
        int empties, fills;
    };
    // Worked rows: -100 on -100..100 gives -100 / 200 * 100 = -50. A set of 0 on 10..20 is clamped
    // to 10, and 10 / 10 * 100 = 100. A set of 0.5 on 0..100 is stored as is, but its percent of
    // 0.5 is kept as 0.
    const Case cases[] = {
        {0, 100, 50, 50, 50, 0, 0},
        {0, 100, 150, 100, 100, 0, 1},
        {0, 100, -5, 0, 0, 1, 0},
        {0, 100, 0.5, 0.5, 0, 0, 0},
        {0, 100, 1, 1, 1, 0, 0},
        // The value itself is divided by the range, not its distance from the minimum.
        {50, 150, 100, 100, 100, 0, 0},
        {50, 150, 150, 150, 150, 0, 1},
        {-100, 100, -100, -100, -50, 1, 0},
        {10, 20, 0, 10, 100, 1, 0},
        {0, 1, 0.25, 0.25, 25, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " set " << c.set);
        const Ref<KsBar> shown = bar(D::LEFT_TO_RIGHT, 100, 10, c.min, c.max);
        int empties = 0;
        int fills = 0;
        // The first lambda counts empty callbacks and the second counts fill callbacks; both
        // capture the local counters by reference.
        shown->setCallbacks([&] { ++empties; }, [&] { ++fills; });
        EXPECT_EQ(shown->set_value(c.set), c.set);  // answers its argument
        EXPECT_DOUBLE_EQ(shown->get_value(), c.stored);
        EXPECT_DOUBLE_EQ(shown->get_percent(), c.percent);
        EXPECT_EQ(empties, c.empties);
        EXPECT_EQ(fills, c.fills);
        shown->set_value(c.set);  // the same value again calls them again
        EXPECT_EQ(empties, 2 * c.empties);
        EXPECT_EQ(fills, 2 * c.fills);
    }
}

// A refused range must throw and leave min, max and value untouched; a refused percent is returned
// but ignored.
TEST_F(KsBarTest, RangesAndPercentsThatAreRefusedChangeNothing) {
    const Ref<KsBar> shown = bar();
    shown->set_value(40);
    // Catching by hand lets the thrown value's message be compared, which EXPECT_THROW cannot do.
    try {
        shown->setRange(5, 5);
        FAIL() << "setRange(5, 5) was accepted";
    } catch (const platform::ThrownValue& thrown) {
        EXPECT_EQ(thrown.value().toString(), "KsBar: max cannot be less than or equal to min");
    }
    EXPECT_THROW(shown->setRange(20, 10), platform::ThrownValue);
    EXPECT_EQ(shown->min, 0);
    EXPECT_EQ(shown->max, 100);
    EXPECT_EQ(shown->get_value(), 40);

    // Percents above 100 or below 0 come back from the setter, but the stored value stays at 40.
    for (double ignored : {120.0, -1.0}) {
        EXPECT_EQ(shown->set_percent(ignored), ignored);
        EXPECT_EQ(shown->get_value(), 40);
    }
    // On 0..100 a percent of 50 maps straight to a value of 50.
    shown->set_percent(50);
    EXPECT_EQ(shown->get_value(), 50);

    int empties = 0;
    shown->set_value(0);
    shown->setCallbacks([&] { ++empties; });
    // The new range clamps the stored 0 up to the new minimum of 10, and that clamp runs the empty
    // callback once.
    shown->setRange(10, 20);
    EXPECT_EQ(shown->get_value(), 10);
    EXPECT_EQ(empties, 1);
    // With a range of 10, pct is 10 / 100 = 0.1; pxPerPercent is the 100-pixel width / 100 = 1.
    EXPECT_DOUBLE_EQ(shown->pct, 0.1);
    EXPECT_DOUBLE_EQ(shown->pxPerPercent, 1);
    EXPECT_EQ(shown->toString(), "(min: 10 | max: 20 | range: 10 | %: 0.1 | px/%: 1 | value: 10)");
}

TEST_F(KsBarTest, KillOnEmptyKillsTheBarAfterTheEmptyCallback) {
    const Ref<KsBar> shown = bar();
    shown->set_value(30);
    bool aliveInCallback = false;
    // The third argument asks for the bar to be killed on empty; the callback records whether the
    // bar was still alive when it ran.
    shown->setCallbacks([&] { aliveInCallback = shown->alive; }, nullptr, true);
    shown->set_value(-10);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_FALSE(shown->alive);
    EXPECT_FALSE(shown->exists);
    shown->set_value(50);
    // A bar killed this way stays dead: setting a positive value later does not bring it back.
    EXPECT_FALSE(shown->alive);  // not revived by a later value
}

TEST_F(KsBarTest, EachFillDirectionShowsItsPartOfTheFilledImage) {
    struct Case {
        D direction;
        double value;
        int from, to;  // the filled pixels along the fill axis
    };
    // Inside-out fills a centred band as wide as the value, so 30 gives 35..65. Outside-in shows
    // the filled image in a centred band 100 - value wide, so 30 gives 15..85 and 100 leaves
    // nothing.
    const Case cases[] = {
        {D::LEFT_TO_RIGHT, 30, 0, 30},
        {D::RIGHT_TO_LEFT, 30, 70, 100},
        {D::TOP_TO_BOTTOM, 30, 0, 30},
        {D::BOTTOM_TO_TOP, 30, 70, 100},
        {D::HORIZONTAL_INSIDE_OUT, 30, 35, 65},
        {D::HORIZONTAL_OUTSIDE_IN, 30, 15, 85},
        {D::VERTICAL_INSIDE_OUT, 30, 35, 65},
        {D::VERTICAL_OUTSIDE_IN, 30, 15, 85},
        {D::LEFT_TO_RIGHT, 0.5, 0, 0},  // below one percent nothing is drawn
        {D::LEFT_TO_RIGHT, 1, 0, 1},    // the first level
        {D::LEFT_TO_RIGHT, 100, 0, 100},
        {D::HORIZONTAL_OUTSIDE_IN, 100, 0, 0},  // the band has no width left
        {D::VERTICAL_OUTSIDE_IN, 100, 0, 0},
    };
    for (const Case& c : cases) {
        const bool horizontal =
            c.direction == D::LEFT_TO_RIGHT || c.direction == D::RIGHT_TO_LEFT ||
            c.direction == D::HORIZONTAL_INSIDE_OUT || c.direction == D::HORIZONTAL_OUTSIDE_IN;
        SCOPED_TRACE(testing::Message()
                     << "direction " << static_cast<int>(c.direction) << " value " << c.value);
        // Vertical bars are built 10 x 100 so that their fill axis is also 100 pixels long and
        // span(100, ...) fits both orientations.
        const Ref<KsBar> shown = horizontal ? bar(c.direction, 100, 10) : bar(c.direction, 10, 100);
        shown->set_value(c.value);
        EXPECT_EQ(filledAlongAxis(shown, horizontal, FILL_GREEN), span(100, c.from, c.to));
        // Whatever is not filled shows the empty image.
        const Ref<platform::BitmapData> drawn = frame({shown});
        // The far end of the axis (x = 99 or y = 99) shows the filled colour only when the fill
        // reaches the full length.
        EXPECT_EQ(pixel(drawn, horizontal ? 99 : 5, horizontal ? 5 : 99),
                  c.to == 100 ? FILL_GREEN : EMPTY_GREEN);
    }
}

// Each spoiling step leaves a percent that is NaN or infinite; the bar must then draw only its
// empty image, not its last good fill.
TEST_F(KsBarTest, ValuesThatAreNotFiniteNumbersDrawAnEmptyBar) {
    struct Case {
        const char* name;
        std::function<void(KsBar&)> spoil;
    };
    const Case cases[] = {
        {"a NaN value", [](KsBar& b) { b.set_value(NaN); }},
        {"a zero range written by name: an infinite percent",
         [](KsBar& b) {
             // Writing range through reflection skips setRange's check; with range 0 the value 60
             // divides to an infinite percent.
             platform::Reflect::setProperty(Dynamic(Ref<KsBar>(&b)), "range", Dynamic(0.0));
         }},
        {"an infinite value under an infinite maximum",
         [](KsBar& b) {
             // With the maximum written directly as infinity, an infinite value divides by an
             // infinite range into NaN.
             b.max = std::numeric_limits<double>::infinity();
             b.set_value(std::numeric_limits<double>::infinity());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<KsBar> shown = bar();
        shown->set_value(60);
        // The 60 % fill must draw first, so that an empty result afterwards comes from the
        // spoiling step and not from a bar that never drew.
        ASSERT_EQ(filledAlongAxis(shown, true, FILL_GREEN), span(100, 0, 60));
        c.spoil(*shown);
        const double percent = shown->get_percent();
        EXPECT_TRUE(std::isnan(percent) || std::isinf(percent)) << percent;
        EXPECT_EQ(filledAlongAxis(shown, true, FILL_GREEN), span(100, 0, 0));
        EXPECT_EQ(pixel(frame({shown}), 50, 5), EMPTY_GREEN);
    }
}

TEST_F(KsBarTest, GradientAndImageBarsDrawTheirOwnPictures) {
    const Ref<KsBar> gradient = bar();
    // Two empty colours, two fill colours, a chunk size of 1, a rotation of 180, a border and its
    // colour.
    gradient->createGradientBar({static_cast<int>(0xFFFF0000), static_cast<int>(0xFF0000FF)},
                                {static_cast<int>(0xFFFFFF00), static_cast<int>(0xFF00FFFF)}, 1,
                                180, true, static_cast<int>(0xFFFFFFFF));
    gradient->set_value(50);
    const Ref<platform::BitmapData> drawn = frame({gradient});
    // The bar's own graphic holds the empty image, while the front frames' parent holds the full
    // filled image that they cut from.
    const Ref<platform::BitmapData> emptyImage = gradient->graphic->bitmap;
    const Ref<platform::BitmapData> fillImage = gradient->get_frontFrames()->parent->bitmap;
    // At value 50 on a 100-pixel bar, x below 50 comes from the filled image and x from 50 up
    // comes from the empty image.
    for (int x : {1, 10, 25, 49}) {
        EXPECT_EQ(pixel(drawn, x, 5), pixel(fillImage, x, 5)) << x;
    }
    for (int x : {50, 75, 98}) {
        EXPECT_EQ(pixel(drawn, x, 5), pixel(emptyImage, x, 5)) << x;
    }
    // The gradient runs along the bar and stays inside a one-pixel border.
    EXPECT_NE(pixel(emptyImage, 50, 5), pixel(emptyImage, 98, 5));
    EXPECT_NE(pixel(fillImage, 1, 5), pixel(fillImage, 49, 5));
    // Opposite corners lie on the border and show its colour, while (1, 1) is already inside it.
    EXPECT_EQ(pixel(drawn, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(drawn, 99, 9), 0xFFFFFFFFu);
    EXPECT_NE(pixel(drawn, 1, 1), 0xFFFFFFFFu);

    const Ref<KsBar> image = bar();
    // Passes the empty image first and the filled image second, each 100 x 10 and of one colour.
    image->createImageBar(Dynamic(bitmap(100, 10, static_cast<int>(0xFF0000FF))),
                          Dynamic(bitmap(100, 10, static_cast<int>(0xFFFF0000))));
    image->set_value(25);
    // A value of 25 shows the filled picture over x = 0..24; x = 60 still shows the empty picture.
    EXPECT_EQ(filledAlongAxis(image, true, 0xFFFF0000u), span(100, 0, 25));
    EXPECT_EQ(pixel(frame({image}), 60, 5), 0xFF0000FFu);

    // Without pictures the image bar falls back to plain colours.
    const Ref<KsBar> plain = bar();
    plain->createImageBar();
    plain->set_value(25);
    // With no pictures given, these are the colours the filled and empty images fall back to.
    EXPECT_EQ(filledAlongAxis(plain, true, 0xFF00FF00u), span(100, 0, 25));
    EXPECT_EQ(pixel(frame({plain}), 60, 5), 0xFF000000u);
}

TEST_F(KsBarTest, ImagesAreCachedUnderKeysMadeFromSizeAndColours) {
    const int red = static_cast<int>(0xFFFF0000);
    const int halfBlue = static_cast<int>(0x800000FF);
    const int grey = static_cast<int>(0xFF808080);
    struct Case {
        const char* name;
        std::function<void(KsBar&)> make;
        std::string emptyKey, filledKey;
    };
    // The gradient's filled key writes underscores where its empty key writes dots, so the two
    // images of one gradient get different keys.
    const Case cases[] = {
        {"the default colours", [](KsBar&) {}, "empty: 100x10:255.20736",
         "filled: 100x10:255.62464"},
        {"a white border",
         [](KsBar& b) {
             // Arguments are the empty colour, the filled colour and whether to draw a border.
             b.createFilledBar(static_cast<int>(0xFF005100), static_cast<int>(0xFF00F400), true);
         },
         "empty: 100x10:255.20736,border: 255.16777215",
         "filled: 100x10:255.62464,border: 255.16777215"},
        {"colours without a border", [&](KsBar& b) { b.createFilledBar(halfBlue, red); },
         "empty: 100x10:128.255", "filled: 100x10:255.16711680"},
        {"gradients",
         [&](KsBar& b) {
             b.createGradientBar({red, halfBlue}, {red, halfBlue}, 2, 90);
         },
         "Gradient:100x10,colors:[255.16711680,128.255,],chunkSize: 2,rotation: 90",
         "Gradient:100x10,colors:[255_16711680,128_255,],chunkSize: 2,rotation: 90"},
        {"gradients with a grey border",
         [&](KsBar& b) { b.createGradientBar({red}, {halfBlue}, 1, 180, true, grey); },
         "Gradient:100x10,colors:[255.16711680,],chunkSize: 1,rotation: 180,border: 255.8421504",
         "Gradient:100x10,colors:[128_255,],chunkSize: 1,rotation: 180,border: 255.8421504"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<KsBar> first = bar();
        c.make(*first);
        // A graphic without a key reads as "", which would then fail to match the expected key.
        EXPECT_EQ(first->graphic->key.value_or(""), c.emptyKey);
        EXPECT_EQ(first->get_frontFrames()->parent->key.value_or(""), c.filledKey);
        // A bar that looks the same shares both bitmaps.
        const Ref<KsBar> second = bar();
        c.make(*second);
        // Two bars built with the same size and colours get the same cached bitmap objects, not
        // equal copies.
        EXPECT_EQ(second->graphic, first->graphic);
        EXPECT_EQ(second->get_frontFrames()->parent, first->get_frontFrames()->parent);
    }
    // A bar made with a border gets a different graphic from one made without, and a bar's size
    // becomes part of its key.
    EXPECT_NE(bar(D::LEFT_TO_RIGHT, 100, 10, 0, 100, true)->graphic, bar()->graphic);
    EXPECT_EQ(bar(D::LEFT_TO_RIGHT, 30, 4)->graphic->key.value_or(""), "empty: 30x4:255.20736");
}

// A new direction cuts new front frames from the same filled bitmap and updates the horizontal
// flag; setting the same direction again keeps that direction.
TEST_F(KsBarTest, ChangingTheDirectionRecutsTheFilledImage) {
    const Ref<KsBar> shown = bar();
    const Ref<kestrel::KsBarFrames> before = shown->get_frontFrames();
    shown->set_fillDirection(D::BOTTOM_TO_TOP);
    EXPECT_EQ(shown->get_frontFrames()->barType, D::BOTTOM_TO_TOP);
    EXPECT_EQ(shown->get_frontFrames()->parent, before->parent);
    EXPECT_FALSE(shown->_fillHorizontal);
    shown->set_fillDirection(D::BOTTOM_TO_TOP);
    EXPECT_EQ(shown->get_frontFrames()->barType, D::BOTTOM_TO_TOP);
}

TEST_F(KsBarTest, ABarFollowsItsParentsFieldAndPosition) {
    const Ref<kestrel::KsSprite> parent = sprite(200, 100);
    parent->health = 7;
    parent->scrollFactor->set(0.5, 0.25);
    const Ref<KsBar> shown = bar(D::LEFT_TO_RIGHT, 100, 10, 0, 10);
    // The bar follows the parent's "health" field and tracks the parent's position with an offset
    // of (0, -10).
    shown->setParent(Dynamic(parent), "health", true, 0, -10);
    EXPECT_EQ(shown->get_value(), 7);
    EXPECT_EQ(shown->scrollFactor->x, 0.5);
    EXPECT_EQ(shown->scrollFactor->y, 0.25);
    // The position is applied on update: the parent's (200, 100) plus the offset gives (200, 90).
    shown->update(0);
    EXPECT_EQ(shown->x, 200);
    EXPECT_EQ(shown->y, 90);

    parent->health = 3;
    parent->set_x(150);
    shown->update(0);
    EXPECT_EQ(shown->get_value(), 3);
    EXPECT_EQ(shown->x, 150);

    // The bar stops following the position and moves to (5, 6), but it goes on reading the
    // parent's field.
    shown->stopTrackingParent(5, 6);
    parent->set_x(0);
    parent->health = 4;
    shown->update(0);
    EXPECT_EQ(shown->x, 5);
    EXPECT_EQ(shown->y, 6);
    EXPECT_EQ(shown->get_value(), 4);  // still following the value

    for (const char* field : {"noSuchField", "visible"}) {  // missing, and not a number
        shown->setParent(Dynamic(parent), field);
        // A field that is missing or not a number leaves the value at 0.
        EXPECT_EQ(shown->get_value(), 0) << field;
    }

    // Destroying the bar clears its offset, its front frames and its parent reference.
    shown->destroy();
    EXPECT_FALSE(shown->positionOffset);
    EXPECT_FALSE(shown->_front);
    EXPECT_TRUE(shown->parent.isNull());
}

TEST_F(KsBarTest, ABarIsMadeByName) {
    const platform::ClassInfo* cls = platform::ClassInfo::resolve("kestrel.ui.KsBar");
    ASSERT_TRUE(cls);
    // Made with no arguments, the bar takes its defaults: 100 x 10, left to right.
    const Dynamic made = cls->createInstance({});
    const Ref<KsBar> shown = made.cast<KsBar>();
    EXPECT_EQ(shown->barWidth, 100);
    EXPECT_EQ(shown->barHeight, 10);
    EXPECT_EQ(shown->fillDirection, D::LEFT_TO_RIGHT);
    platform::Reflect::setProperty(made, "value", Dynamic(42));
    // On the default range 0..100, a value of 42 is a percent of 42.
    EXPECT_EQ(platform::Reflect::getProperty(made, "percent").toFloat(), 42);
    EXPECT_EQ(pixel(frame({shown}), 50, 5), EMPTY_GREEN);
    // A 42 % fill covers x = 0..41, so x = 41 is filled and x = 50 is not.
    EXPECT_EQ(pixel(frame({shown}), 41, 5), FILL_GREEN);

    // The debugger's tracker finds the bar's profile through the bar's class; the profile lists
    // the fields it shows.
    const Ref<kestrel::TrackerProfile> profile = kestrel::Tracker::findProfile(made);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->objectClass, cls);
    EXPECT_EQ(profile->variables,
              (std::vector<std::string>{"min", "max", "range", "pct", "pxPerPercent", "value"}));
}

}  // namespace
