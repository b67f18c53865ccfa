/*
 * Tests `KsCamera` on the `SpriteWorld` fixture. The fixture supplies a 680x512 camera, the
 * `sprite()` and `addCamera` helpers, and `frame`, `picture` and `pixel` for reading rendered
 * colours. The tests cover construction defaults and how size and zoom move the canvas and
 * offsets, then the dead zone each follow style builds and how `update` scrolls toward a target
 * with lerp, lead and scroll bounds. After that come copying between cameras and the flash, fade
 * and shake effects with their completion callbacks. The last tests cover tint and alpha,
 * draw-stack items being shared and recycled through the static `_storageHead` spare list, and how
 * many draw calls `render` issues.
 */
#include <vector>

#include "KsSpriteTestFixture.h"
#include "engine/core/KsObject.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Transform.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Rectangle.h"

namespace {

using kestrel::KsCamera;
using kestrel::KsCameraFollowStyle;
using kestrel::KsCameraShakeDirection;
using kestrel::KsDrawStackItem;
using kestrel::KsG;
using kestrel::KsGraphic;
using kestrel::KsObject;
using kestrel::KsPoint;
using kestrel::KsRect;
using platform::Ref;

// `box` builds a plain object, which the lead test relies on because only sprites get a lead;
// `graphic` makes a 4x4 solid graphic through the bitmap front end.
class KsCameraTest : public spritetest::SpriteWorld {
protected:
    static Ref<KsObject> box(double x, double y, double w, double h) {
        return platform::create<KsObject>(x, y, w, h);
    }
    Ref<KsGraphic> graphic(int color) { return KsG::bitmap->create(4, 4, color); }
    // The top lerp value: snap to the goal.
    static double topLerp() { return 60.0 / 60; }
};

TEST_F(KsCameraTest, ConstructionDefaults) {
    auto fresh = platform::make<KsCamera>();
    // A bare camera is 680x512. Its flash offset and sprite sit at half the width, 340, and its
    // canvas at -340, so the view is centred on the sprite's origin.
    EXPECT_EQ(fresh->width, 680);
    EXPECT_EQ(fresh->height, 512);
    EXPECT_DOUBLE_EQ(fresh->zoom, KsCamera::defaultZoom);
    EXPECT_EQ(fresh->bgColor, static_cast<int>(0xFF000000));
    EXPECT_DOUBLE_EQ(fresh->_flashOffset->x, 340);
    EXPECT_DOUBLE_EQ(fresh->flashSprite->get_x(), 340);
    EXPECT_DOUBLE_EQ(fresh->canvas->get_x(), -340);
    EXPECT_EQ(fresh->target, nullptr);
    EXPECT_FALSE(fresh->minScrollX.has_value());

    // After the fixture camera's colour changes, a newly made camera starts with that colour
    // instead of opaque black.
    camera->bgColor = 0xFF123456;
    EXPECT_EQ(platform::make<KsCamera>()->bgColor, static_cast<int>(0xFF123456));
}

TEST_F(KsCameraTest, SizeSettersIgnoreNonPositiveValuesAndZoomScalesTheCanvas) {
    // Zero and negative widths are ignored, so the width and the scroll rect stay at 680.
    camera->set_width(0);
    camera->set_width(-5);
    EXPECT_EQ(camera->width, 680);
    EXPECT_DOUBLE_EQ(camera->canvas->get_scrollRect()->width, 680);

    // Zoom 2 doubles the scroll-rect width from 680 to 1360 and the flash offset from 340 to 680.
    camera->set_zoom(2);
    EXPECT_DOUBLE_EQ(camera->canvas->get_scrollRect()->width, 1360);
    EXPECT_DOUBLE_EQ(camera->_flashOffset->x, 680);
    camera->set_zoom(0);
    EXPECT_DOUBLE_EQ(camera->zoom, KsCamera::defaultZoom);

    // At the default zoom, width 100 gives a scroll rect 100 wide, and both the canvas and the
    // debug layer move to -50, half the width.
    camera->set_width(100);
    EXPECT_DOUBLE_EQ(camera->canvas->get_scrollRect()->width, 100);
    EXPECT_DOUBLE_EQ(camera->canvas->get_x(), -50);
    EXPECT_DOUBLE_EQ(camera->debugLayer->get_x(), -50);
}

struct DeadZoneCase {
    KsCameraFollowStyle style;
    double x, y, w, h;
};

TEST_F(KsCameraTest, FollowStylesMakeTheirDeadZones) {
    // Expected dead zones for the 680x512 view and a 32x32 target. `TOPDOWN` is 170 = 680/4 square
    // and centred: x (680-170)/2 = 255, y (512-170)/2 = 171. `TOPDOWN_TIGHT` is 85 square and
    // centred the same way: 297.5 and 213.5.
    const DeadZoneCase cases[] = {
        {KsCameraFollowStyle::LOCKON, 324, 232, 32, 32},
        {KsCameraFollowStyle::PLATFORMER, 297.5, 128, 85, 512.0 / 3},
        {KsCameraFollowStyle::TOPDOWN, 255, 171, 170, 170},
        {KsCameraFollowStyle::TOPDOWN_TIGHT, 297.5, 213.5, 85, 85},
        {KsCameraFollowStyle::SCREEN_BY_SCREEN, 0, 0, 680, 512},
    };
    auto target = sprite();
    target->makeGraphic(32, 32, -1);
    for (const DeadZoneCase& c : cases) {
        camera->follow(target, c.style);
        ASSERT_NE(camera->deadzone, nullptr);
        // Labels any failure with the numeric style so the failing case can be told apart.
        SCOPED_TRACE(static_cast<int>(c.style));
        EXPECT_DOUBLE_EQ(camera->deadzone->x, c.x);
        // Compared with a tolerance because `PLATFORMER`'s height of 512/3 is not exact in binary.
        EXPECT_NEAR(camera->deadzone->y, c.y, 1e-9);
        EXPECT_DOUBLE_EQ(camera->deadzone->width, c.w);
        EXPECT_NEAR(camera->deadzone->height, c.h, 1e-9);
    }
    // `NO_DEAD_ZONE` leaves no dead-zone object at all, while following `nullptr` leaves one with
    // width 0.
    camera->follow(target, KsCameraFollowStyle::NO_DEAD_ZONE);
    EXPECT_EQ(camera->deadzone, nullptr);
    camera->follow(nullptr);
    EXPECT_DOUBLE_EQ(camera->deadzone->width, 0);
}

TEST_F(KsCameraTest, FollowKeepsTheTargetInsideTheDeadZone) {
    auto target = box(1000, 600, 32, 32);
    camera->follow(target);
    // One update snaps the scroll so the target's corner lands on the dead zone's origin: 1000-324
    // = 676 and 600-232 = 368.
    camera->update(0.016);
    // The target's box sits exactly in the dead zone (324, 232).
    EXPECT_DOUBLE_EQ(camera->scroll->x, 1000 - 324);
    EXPECT_DOUBLE_EQ(camera->scroll->y, 600 - 232);

    camera->follow(target, KsCameraFollowStyle::NO_DEAD_ZONE);
    camera->targetOffset->set(10, 0);
    camera->update(0.016);
    // Without a dead zone the target's centre plus the offset is centred in the view:
    // 1000+16+10-340 = 686.
    EXPECT_DOUBLE_EQ(camera->scroll->x, 1016 + 10 - 340);
}

TEST_F(KsCameraTest, ScreenByScreenMovesWholeScreens) {
    auto target = box(680, 0, 8, 8);
    camera->follow(target, KsCameraFollowStyle::SCREEN_BY_SCREEN);
    camera->update(0.016);
    // A target at exactly scroll.x+width (0+680) moves the view a whole screen, to 680.
    EXPECT_DOUBLE_EQ(camera->scroll->x, 680);  // at scroll.x + width exactly
    camera->update(0.016);
    EXPECT_DOUBLE_EQ(camera->scroll->x, 680);  // at scroll.x: stays
    target->set_x(679);
    camera->update(0.016);
    // At 679 the target is one pixel left of scroll.x 680, so the view steps back a whole screen
    // to 0.
    EXPECT_DOUBLE_EQ(camera->scroll->x, 0);
}

TEST_F(KsCameraTest, LerpAndLead) {
    auto target = box(1000, 0, 32, 32);
    // The fourth argument is the lerp; at 0 following never moves the scroll.
    camera->follow(target, KsCameraFollowStyle::LOCKON, nullptr, 0);
    camera->update(0.016);
    EXPECT_DOUBLE_EQ(camera->scroll->x, 0);  // lerp 0: never moves by following
    // `set_followLerp` clamps into the range from 0 to `topLerp()` and returns the clamped value.
    EXPECT_DOUBLE_EQ(camera->set_followLerp(-1), 0);
    EXPECT_DOUBLE_EQ(camera->set_followLerp(5), topLerp());

    // A plain object gets no lead; a sprite does.
    camera->follow(target);
    camera->followLead->set(2, 0);
    camera->update(0.016);
    target->set_x(1010);
    camera->update(0.016);
    // The lead is ignored for a plain object, so the box's 10-pixel move only shifts the goal:
    // 1010-324 = 686.
    EXPECT_DOUBLE_EQ(camera->scroll->x, 1010 - 324);

    auto runner = sprite(1000, 0);
    runner->makeGraphic(32, 32, -1);
    camera->follow(runner);
    // Clears the goal left by the box so the runner's first update starts from the origin.
    camera->_scrollTarget->set(0, 0);
    camera->update(0.016);
    runner->set_x(1010);
    camera->update(0.016);
    // The runner moved 10 pixels between updates, and a lead of 2 adds 2×10 = 20: 1010-324+20 =
    // 706.
    EXPECT_DOUBLE_EQ(camera->scroll->x, 1010 - 324 + 20);
}

TEST_F(KsCameraTest, ScrollBounds) {
    camera->scroll->set(-50, 900);
    camera->setScrollBounds(0, 500, std::nullopt, std::nullopt);  // narrower than the view
    // Bounds 0..500 are narrower than the 680 view, so x is pinned at 500-680 = -180, and y,
    // having no bounds, keeps 900.
    EXPECT_DOUBLE_EQ(camera->scroll->x, 500 - 680);
    EXPECT_DOUBLE_EQ(camera->scroll->y, 900);

    camera->scroll->set(300, 0);
    camera->setScrollBounds(std::nullopt, 800, std::nullopt, std::nullopt);
    // With only a maximum of 800, a scroll of 300 is pulled back to 800-680 = 120.
    EXPECT_DOUBLE_EQ(camera->scroll->x, 120);

    // With the final `true`, the world bounds are set to the same rectangle as well.
    camera->setScrollBoundsRect(0, 0, 1000, 800, true);
    EXPECT_DOUBLE_EQ(KsG::worldBounds->width, 1000);
    EXPECT_DOUBLE_EQ(KsG::worldBounds->height, 800);
    EXPECT_EQ(camera->maxScrollY, 800);

    camera->focusOn(KsPoint::weak(340, 1000));
    camera->updateScroll();
    // Focusing at y 1000 exceeds the maximum of 800, so the scroll is clamped to 800-512 = 288.
    EXPECT_DOUBLE_EQ(camera->scroll->y, 800 - 512);
}

TEST_F(KsCameraTest, CopyFromTakesBoundsTargetAndDeadZone) {
    auto other = addCamera(0, 0, 680, 512);
    other->setScrollBounds(1, 2, 3, 4);
    camera->copyFrom(other);
    // `copyFrom` takes the bounds even when the source has no target, and the target then stays
    // empty.
    EXPECT_EQ(camera->maxScrollX, 2);
    EXPECT_EQ(camera->target, nullptr);

    other->follow(box(0, 0, 10, 10), KsCameraFollowStyle::TOPDOWN);
    camera->copyFrom(other);
    EXPECT_EQ(camera->target, other->target);
    ASSERT_NE(camera->deadzone, nullptr);
    // The dead zone is copied into a separate object with the same 170 width, not shared with the
    // source camera.
    EXPECT_NE(camera->deadzone, other->deadzone);
    EXPECT_DOUBLE_EQ(camera->deadzone->width, 170);
}

// ---------------------------------------------------------------- effects

TEST_F(KsCameraTest, FlashRunsOnceAndOnlyForcedRestarts) {
    // The first callback never runs: a forced flash replaces it, and only the callback installed
    // afterwards is counted.
    int calls = 0;
    camera->flash(-1, 1.0, [&] { ++calls; });
    camera->update(0.5);
    // Unforced while a flash is running, the new flash is ignored and the colour stays -1.
    camera->flash(static_cast<int>(0xFFFF0000));
    EXPECT_EQ(camera->_fxFlashColor, -1);
    camera->flash(static_cast<int>(0xFFFF0000), 1.0, nullptr, true);
    EXPECT_DOUBLE_EQ(camera->_fxFlashAlpha, 1);
    camera->_fxFlashComplete = [&] { ++calls; };
    // Three half-second updates outlast the one-second flash; its callback fires once, not on
    // every later frame.
    for (int i = 0; i < 3; ++i) camera->update(0.5);
    EXPECT_EQ(calls, 1);

    // With a duration of 0 the flash completes, and calls back, on the very next update.
    camera->flash(-1, 0, [&] { ++calls; });
    camera->update(0.001);
    EXPECT_EQ(calls, 2);
}

TEST_F(KsCameraTest, FadeOutHoldsTheColourAndFadeInEndsAtZero) {
    int calls = 0;
    camera->fade(static_cast<int>(0xFF000000), 1.0, false, [&] { ++calls; });
    // 70 steps of 1/61 s add up to about 1.15 s, past the one-second fade, which ends holding
    // alpha 1 after one callback.
    for (int i = 0; i < 70; ++i) camera->update(1.0 / 61);
    EXPECT_DOUBLE_EQ(camera->_fxFadeAlpha, 1);
    EXPECT_EQ(calls, 1);
    // A fade-out that has finished but is still held blocks an unforced new fade, so the black
    // colour stays.
    camera->fade(static_cast<int>(0xFFFFFFFF));
    EXPECT_EQ(camera->_fxFadeColor, static_cast<int>(0xFF000000));
    camera->stopFX();
    EXPECT_DOUBLE_EQ(camera->_fxFadeAlpha, 0);

    camera->fade(static_cast<int>(0xFF000000), 1.0, true);
    // A fade-in starts at alpha 0.999999 and decreases to 0.
    EXPECT_DOUBLE_EQ(camera->_fxFadeAlpha, 0.999999);
    for (int i = 0; i < 70; ++i) camera->update(1.0 / 61);
    EXPECT_DOUBLE_EQ(camera->_fxFadeAlpha, 0);
}

TEST_F(KsCameraTest, ShakeDisplacesWithinItsReachForOneFrame) {
    int calls = 0;
    camera->shake(0.05, 0.5, [&] { ++calls; });
    double largestX = 0;
    double largestY = 0;
    for (int i = 0; i < 20; ++i) {
        camera->update(0.02);
        largestX = std::max(largestX, std::abs(camera->_fxShakeOffset->x));
        largestY = std::max(largestY, std::abs(camera->_fxShakeOffset->y));
        camera->drawFX();
        // `drawFX` moves the sprite from its 340 rest position by the current shake offset.
        EXPECT_DOUBLE_EQ(camera->flashSprite->get_x(), 340 + camera->_fxShakeOffset->x);
    }
    // At intensity 0.05, the offset stays within 0.05×680 = 34 horizontally and 0.05×512 = 25.6
    // vertically.
    EXPECT_LE(largestX, 34);
    EXPECT_LE(largestY, 25.6);
    EXPECT_GT(largestX, 0);

    camera->shake(0.05, 0.5, nullptr, true, KsCameraShakeDirection::X_AXIS);
    camera->update(0.02);
    // An `X_AXIS` shake leaves the vertical offset at 0.
    EXPECT_DOUBLE_EQ(camera->_fxShakeOffset->y, 0);
    camera->shake(0.5, 0.5, nullptr, false);  // not forced while shaking: ignored
    EXPECT_DOUBLE_EQ(camera->_fxShakeIntensity, 0.05);

    camera->stopFX();
    camera->update(0.02);
    EXPECT_DOUBLE_EQ(camera->flashSprite->get_x(), 340);
    // `stopFX` returns the sprite to 340. No callback ran, because the forced `X_AXIS` shake
    // replaced the first one before it ended.
    EXPECT_EQ(calls, 0);  // the first shake was replaced before it ended
}

TEST_F(KsCameraTest, EffectsAndBackgroundPaintTheView) {
    camera->bgColor = 0x80FFFFFF;
    auto out = frame({});
    // A background with alpha byte 0x80 shows as about 128 in the pixel's alpha.
    EXPECT_NEAR(static_cast<int>(pixel(out, 10, 10) >> 24), 128, 1);

    camera->bgColor = 0;
    EXPECT_EQ(pixel(frame({}), 10, 10), 0u);

    camera->bgColor = static_cast<int>(0xFF000000);
    camera->flash(0x00FF0000);  // alpha byte 0 counts as full strength
    EXPECT_EQ(pixel(frame({}), 10, 10), 0xFFFF0000u);
    camera->stopFX();
    camera->flash(static_cast<int>(0x80FF0000));
    // A half-strength red flash over black gives a red channel of about 128.
    const unsigned half = pixel(frame({}), 10, 10);
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 2);

    camera->stopFX();
    camera->canvas->get_graphics()->clear();
    camera->fill(static_cast<int>(0xFF000000), true, 1);
    // The second fill, passing 0 as its last argument, adds no green, so the pixel stays black
    // from the first fill.
    camera->fill(static_cast<int>(0xFF00FF00), true, 0);
    EXPECT_EQ(pixel(picture(*camera), 10, 10), 0xFF000000u);
}

TEST_F(KsCameraTest, CanvasTintAndAlpha) {
    camera->set_color(static_cast<int>(0xFF808080));
    Ref<platform::ColorTransform> tint = camera->canvas->get_transform()->get_colorTransform();
    // Each 0x80 channel of the colour becomes a multiplier of 128/255 in the canvas's colour
    // transform.
    EXPECT_DOUBLE_EQ(tint->redMultiplier, 128 / 255.0);
    EXPECT_DOUBLE_EQ(tint->blueMultiplier, 128 / 255.0);
    // `set_alpha` returns the 1.5 it was given but stores 1 in `alpha`.
    EXPECT_DOUBLE_EQ(camera->set_alpha(1.5), 1.5);
    EXPECT_DOUBLE_EQ(camera->alpha, 1);
    // The canvas gets the value as given.
    EXPECT_DOUBLE_EQ(camera->canvas->get_alpha(), 1.5);
    // The tint keeps the canvas's alpha.
    camera->set_color(static_cast<int>(0xFFFFFFFF));
    EXPECT_DOUBLE_EQ(camera->canvas->get_alpha(), 1.5);
}

// ---------------------------------------------------------------- draw stack

TEST_F(KsCameraTest, ConsecutiveEqualRequestsShareAnItem) {
    auto a = graphic(static_cast<int>(0xFFFF0000));
    auto b = graphic(static_cast<int>(0xFF00FF00));
    // Five items result. `a` plain is one, and the identical request that follows shares it. `a`
    // with `true` is two, and with 0x10000 is three. Repeating that request with the fourth
    // argument true still adds a fourth, and `b` adds a fifth.
    KsDrawStackItem* first = &camera->getDrawStackItem(a.get(), false, 0);
    EXPECT_EQ(first, camera->_headOfDrawStack.get());
    EXPECT_EQ(&camera->getDrawStackItem(a.get(), false, 0), first);
    EXPECT_NE(&camera->getDrawStackItem(a.get(), true, 0), first);
    EXPECT_NE(&camera->getDrawStackItem(a.get(), true, 0x10000), nullptr);
    camera->getDrawStackItem(a.get(), true, 0x10000, true);
    camera->getDrawStackItem(b.get(), true, 0x10000, true);

    int count = 0;
    for (KsDrawStackItem* item = camera->_headOfDrawStack.get(); item; item = item->next.get())
        ++count;
    EXPECT_EQ(count, 5);
}

TEST_F(KsCameraTest, ClearedItemsComeBackLastInFirstOut) {
    // Empties the shared spare list so the count below measures only what this test releases.
    KsCamera::_storageHead = nullptr;
    std::vector<Ref<KsGraphic>> graphics;
    for (int i = 0; i < 5; ++i) graphics.push_back(graphic(i + 1));
    std::vector<KsDrawStackItem*> items;
    for (const auto& g : graphics) items.push_back(&camera->getDrawStackItem(g.get(), false, 0));
    camera->clearDrawStack();
    int free = 0;
    for (KsDrawStackItem* item = KsCamera::_storageHead.get(); item; item = item->next.get())
        ++free;
    // Clearing keeps the head item and sends the other four to the spare list; the head becomes
    // current again, uninitialised.
    EXPECT_EQ(free, 4);
    EXPECT_EQ(camera->_currentStackItem, camera->_headOfDrawStack);
    EXPECT_FALSE(camera->_headOfDrawStack->initialized);

    // The head is reused first; the spares then come back in reverse order of release, `items[4]`
    // before `items[3]`.
    camera->getDrawStackItem(graphics[0].get(), false, 0);
    EXPECT_EQ(&camera->getDrawStackItem(graphics[1].get(), false, 0), items[4]);  // released last
    EXPECT_EQ(&camera->getDrawStackItem(graphics[2].get(), false, 0), items[3]);
}

TEST_F(KsCameraTest, RenderCountsOneDrawPerNonEmptyItem) {
    camera->render();
    // An empty draw stack renders with no draw calls.
    EXPECT_EQ(kestrel::KsTilesheet::_DRAWCALLS, 0);  // nobody drew

    auto a = graphic(static_cast<int>(0xFFFF0000));
    auto b = graphic(static_cast<int>(0xFF00FF00));
    for (const auto& g : {a, b, a}) {
        KsDrawStackItem& item = camera->getDrawStackItem(g.get(), false, 0);
        for (double v : {10.0, 10.0, 0.0, 1.0, 0.0, 0.0, 1.0, 1.0}) item.push(v);
    }
    camera->getDrawStackItem(b.get(), true, 0);  // requested but left empty
    camera->render();
    // Three filled items, `a`, `b`, `a`, give three draw calls; the empty `b` item requested last
    // adds none.
    EXPECT_EQ(kestrel::KsTilesheet::_DRAWCALLS, 3);
}

}  // namespace
