/*
 * Tests an extended sprite's gravity handling and its mouse behaviours: clicks, drag with lock,
 * snap and bounds, throw, and a spring that pulls it toward the pointer. The ParticleWorld fixture
 * supplies extendedSprite, pointAt, leftButton and registerMouseControl. Each mouse behaviour
 * throws unless the KsMouseControl plugin has been registered first; a throw uses the pointer
 * movement the plugin measured between its last two updates. The gravity tests set velocity, drag
 * and contact flags directly and call updateGravity once.
 */
#include <functional>
#include <string>

#include "../../particles/ParticleWorld.h"
#include "engine/core/KsObject.h"
#include "engine/display/addons/display/KsMouseSpring.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"

namespace particletest {
namespace {

using kestrel::KsExtendedSprite;
using kestrel::KsInputState;
using kestrel::KsMouseControl;
using kestrel::KsObject;

class KsExtendedSpriteTest : public ParticleWorld {};

TEST_F(KsExtendedSpriteTest, SetGravitySwitchesGravityOnlyForANonZeroPull) {
    struct Case {
        int gravityX, gravityY;
        bool hasGravity;
    };
    // setGravity replaces the acceleration even when both components are 0, so the earlier 9,9 is
    // gone in every case, and it sets frictionX to 500 and toleranceY to 10 each time.
    for (const Case& c : {Case{0, 0, false}, Case{0, 300, true}, Case{-50, 0, true}}) {
        auto sprite = extendedSprite(0, 0);
        sprite->acceleration->set(9, 9);
        sprite->setGravity(c.gravityX, c.gravityY);
        EXPECT_EQ(sprite->hasGravity, c.hasGravity);
        EXPECT_EQ(sprite->acceleration->x, c.gravityX);
        EXPECT_EQ(sprite->acceleration->y, c.gravityY);
        EXPECT_EQ(sprite->frictionX, 500);
        EXPECT_EQ(sprite->toleranceY, 10);
    }
}

// Only gravityY is nonzero, so only y flips; the acceleration x of 25 set by hand is kept.
TEST_F(KsExtendedSpriteTest, FlipGravityNegatesOnlyTheNonZeroComponents) {
    auto sprite = extendedSprite(0, 0);
    sprite->setGravity(0, 300);
    sprite->acceleration->set_x(25);
    sprite->flipGravity();
    EXPECT_EQ(sprite->gravityY, -300);
    EXPECT_EQ(sprite->acceleration->y, -300);
    EXPECT_EQ(sprite->gravityX, 0);
    EXPECT_EQ(sprite->acceleration->x, 25);
}

TEST_F(KsExtendedSpriteTest, GravityBrakesOnSurfacesAndStopsSlowFreshContacts) {
    struct Case {
        const char* name;
        int gravityX, gravityY;
        double vx, vy;
        int touching, wasTouching;
        double expectedVx, expectedVy, dragX, dragY;
    };
    // Along the gravity axis a fresh contact (wasTouching 0) stops speeds of 5 but not -20 or 50,
    // while a contact held from before keeps the speed.
    const Case cases[] = {
        {"lands slowly", 0, 300, 0, 5, KsObject::DOWN, 0, 0, 0, 500, 7},
        {"rests on the floor", 0, 300, 0, 5, KsObject::DOWN, KsObject::DOWN, 0, 5, 500, 7},
        {"in the air", 0, 300, 0, 5, 0, 0, 0, 5, 0, 7},
        {"rises fast off the floor", 0, 300, 0, -20, KsObject::DOWN, 0, 0, -20, 500, 7},
        {"not moving vertically", 0, 300, 0, 0, KsObject::DOWN, 0, 0, 0, 7, 7},
        {"hits the ceiling", 0, -300, 0, -5, KsObject::UP, 0, 0, 0, 500, 7},
        {"hits a wall pulled left", -300, 0, -5, 0, KsObject::LEFT, 0, 0, 0, 7, 500},
        {"hits a wall fast", -300, 0, 50, 0, KsObject::RIGHT, 0, 50, 0, 7, 500},
        {"hits a wall pulled right", 300, 0, 5, 0, KsObject::RIGHT, 0, 0, 0, 7, 500},
        {"slides free", 300, 0, 5, 0, 0, 0, 5, 0, 7, 0},
    };
    // With a nonzero incoming speed along gravity, the cross-axis drag becomes 500 on contact and
    // 0 without one; a speed of 0 leaves the drag at 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = extendedSprite(0, 0);
        sprite->setGravity(c.gravityX, c.gravityY);
        sprite->velocity->set(c.vx, c.vy);
        sprite->drag->set(7, 7);
        sprite->touching = c.touching;
        sprite->wasTouching = c.wasTouching;
        sprite->updateGravity();
        EXPECT_EQ(sprite->velocity->x, c.expectedVx);
        EXPECT_EQ(sprite->velocity->y, c.expectedVy);
        EXPECT_EQ(sprite->drag->x, c.dragX);
        EXPECT_EQ(sprite->drag->y, c.dragY);
    }
}

TEST_F(KsExtendedSpriteTest, MouseBehavioursNeedThePluginAndChangeNothingWithoutIt) {
    struct Case {
        std::string operation;
        std::function<void(KsExtendedSprite&)> call;
    };
    const Case cases[] = {
        {"enableMouseClicks", [](KsExtendedSprite& s) { s.enableMouseClicks(false); }},
        {"enableMouseDrag", [](KsExtendedSprite& s) { s.enableMouseDrag(); }},
        {"enableMouseThrow", [](KsExtendedSprite& s) { s.enableMouseThrow(3, 3); }},
        {"enableMouseSpring", [](KsExtendedSprite& s) { s.enableMouseSpring(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        auto sprite = extendedSprite(0, 0);
        try {
            c.call(*sprite);
            // Reached only if the call did not throw.
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()),
                      "KsExtendedSprite." + c.operation +
                          " called but KsMouseControl plugin not activated");
        }
        // A failed call must leave every mouse flag as it was.
        EXPECT_FALSE(sprite->clickable);
        EXPECT_FALSE(sprite->draggable);
        EXPECT_FALSE(sprite->throwable);
        EXPECT_FALSE(sprite->hasMouseSpring);
    }
    // Once the plugin is registered the same calls work; enabling a throw turns on clicks too.
    registerMouseControl();
    auto sprite = extendedSprite(0, 0);
    sprite->enableMouseThrow(3, 3);
    EXPECT_TRUE(sprite->throwable);
    EXPECT_TRUE(sprite->clickable);  // a throw needs a click
}

// Whether a click counts on press or on release, a press followed by a release gives exactly one.
TEST_F(KsExtendedSpriteTest, ClicksCountOnPressOrOnRelease) {
    registerMouseControl();
    for (bool onRelease : {false, true}) {
        SCOPED_TRACE(onRelease ? "on release" : "on press");
        auto sprite = extendedSprite(0, 0);
        sprite->enableMouseClicks(onRelease);
        sprite->mousePressedHandler();
        EXPECT_TRUE(sprite->isPressed);
        EXPECT_EQ(sprite->get_clicks(), onRelease ? 0 : 1);
        sprite->mouseReleasedHandler();
        EXPECT_FALSE(sprite->isPressed);
        EXPECT_EQ(sprite->get_clicks(), 1);
    }
}

// The pointer moved by 4,-2 between the two updates, and with both factors at 3 the release gives
// velocity 12,-6.
TEST_F(KsExtendedSpriteTest, ReleaseThrowsWithThePointersLastMovementTimesTheFactors) {
    auto control = registerMouseControl();
    pointAt(100, 100);
    control->update(0);
    pointAt(104, 98);
    control->update(0);
    auto sprite = extendedSprite(0, 0);
    sprite->enableMouseThrow(3, 3);
    sprite->mouseReleasedHandler();
    EXPECT_EQ(sprite->velocity->x, 12);
    EXPECT_EQ(sprite->velocity->y, -6);
}

// The sprite at 10,10 is 32 by 16, and both edges count as over it: 42,26 gives offsets 32,16,
// while 43,20 is outside and gives -1,-1.
TEST_F(KsExtendedSpriteTest, PointerOffsetsAreMeasuredOnlyOverTheSprite) {
    struct Case {
        int pointerX, pointerY, mouseX, mouseY;
    };
    const Case cases[] = {
        {20, 15, 10, 5}, {10, 10, 0, 0}, {42, 26, 32, 16}, {43, 20, -1, -1}, {100, 100, -1, -1}};
    auto sprite = extendedSprite(10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointerX << ", " << c.pointerY);
        pointAt(c.pointerX, c.pointerY);
        EXPECT_EQ(sprite->get_mouseOver(), c.mouseX != -1);
        EXPECT_EQ(sprite->get_mouseX(), c.mouseX);
        EXPECT_EQ(sprite->get_mouseY(), c.mouseY);
    }
}

// Grabbed at 55,70, 5,10 from the corner at 50,60; from its middle the pointer at 200,100 puts the
// corner 16 left and 8 above it, at 184,92.
TEST_F(KsExtendedSpriteTest, DragHoldsTheSpriteByTheGrabPointOrByItsMiddle) {
    registerMouseControl();
    struct Case {
        bool fromPoint, horizontal, vertical;
        double expectedX, expectedY;
    };
    const Case cases[] = {
        {false, true, true, 95, 90},   // grabbed 5, 10 from its corner
        {true, true, true, 184, 92},   // the pointer 16 right of and 8 below x, y (32 x 16)
        {false, true, false, 95, 60},  // vertical drag locked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromPoint << c.horizontal << c.vertical);
        auto sprite = extendedSprite(50, 60);
        sprite->enableMouseDrag(c.fromPoint);
        sprite->setDragLock(c.horizontal, c.vertical);
        pointAt(55, 70);
        sprite->startDrag();
        pointAt(c.fromPoint ? 200 : 100, 100);
        // update applies the drag, with the elapsed time 0.
        sprite->update(0);
        EXPECT_EQ(sprite->x, c.expectedX);
        EXPECT_EQ(sprite->y, c.expectedY);
    }
}

// With a cell of 10, x = 37 snaps to 30 either while dragging or only on release; a cell of 0
// leaves 37.
TEST_F(KsExtendedSpriteTest, DragSnapsToTheGridWhileDraggingOrOnRelease) {
    registerMouseControl();
    struct Case {
        int snap;
        bool onDrag, onRelease;
        double draggedX, releasedX;
    };
    const Case cases[] = {
        {10, true, false, 30, 30},
        {10, false, true, 37, 30},
        {0, true, true, 37, 37},  // a zero cell is a caller error: the position is left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.snap << c.onDrag << c.onRelease);
        auto sprite = extendedSprite(0, 0);
        sprite->enableMouseDrag();
        sprite->enableMouseSnap(c.snap, c.snap, c.onDrag, c.onRelease);
        pointAt(0, 0);
        sprite->startDrag();
        pointAt(37, 53);
        sprite->updateDrag();
        EXPECT_EQ(sprite->x, c.draggedX);
        // Stopping the drag applies any release snap and ends isDragged.
        sprite->stopDrag();
        EXPECT_EQ(sprite->x, c.releasedX);
        EXPECT_FALSE(sprite->isDragged);
    }
}

// A rect of 0,0,100,100 keeps x within 100 - 32 = 68 and y at 0 or more; bounds from the 50-square
// box at 20,20 clamp x to 20 and y to 70 - 16 = 54.
TEST_F(KsExtendedSpriteTest, DragStaysInsideItsBounds) {
    registerMouseControl();
    auto box = extendedSprite(20, 20, 50, 50);
    struct Case {
        bool useRect;
        int pointerX, pointerY;
        double expectedX, expectedY;
    };
    const Case cases[] = {{true, 90, -5, 68, 0}, {true, 40, 40, 40, 40}, {false, 0, 100, 20, 54}};
    for (const Case& c : cases) {
        auto sprite = extendedSprite(0, 0);
        if (c.useRect)
            sprite->enableMouseDrag(false, false, 255,
                                    platform::make<kestrel::KsRect>(0, 0, 100, 100));
        else sprite->enableMouseDrag(false, false, 255, nullptr, box);
        sprite->enableMouseDrag();  // no bounds given: the earlier ones stay
        pointAt(0, 0);
        sprite->startDrag();
        pointAt(c.pointerX, c.pointerY);
        sprite->updateDrag();
        EXPECT_EQ(sprite->x, c.expectedX);
        EXPECT_EQ(sprite->y, c.expectedY);
    }
}

TEST_F(KsExtendedSpriteTest, SpringPullsTowardThePointerByTheSameStepEveryUpdate) {
    struct Case {
        const char* name;
        double gravity;
        int pointerX, pointerY;
        double firstX, firstY;
    };
    const Case cases[] = {
        {"100 px left of the pointer", 0, 100, 0, 9.5, 0},
        {"on the pointer with gravity", 1, 0, 0, 0, 0.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = extendedSprite(0, 0);
        kestrel::KsMouseSpring spring(sprite.get(), false, 0.1, 0.95, c.gravity);
        pointAt(c.pointerX, c.pointerY);
        spring.update(5);  // the elapsed time does not matter
        EXPECT_NEAR(sprite->x, c.firstX, 1e-9);
        EXPECT_NEAR(sprite->y, c.firstY, 1e-9);
        // reset zeroes the spring's velocity so that nothing is carried into the next update.
        spring.reset();
        EXPECT_EQ(spring._vx, 0);
        EXPECT_EQ(spring._vy, 0);
        // From rest again: the next step is the pull alone, with nothing carried over.
        spring.update(0);
        EXPECT_NEAR(spring._vx, spring._dx * 0.1 * 0.95, 1e-9);
        EXPECT_NEAR(spring._vy, (spring._dy * 0.1 + c.gravity) * 0.95, 1e-9);
    }
}

// Enabling a spring also makes the sprite clickable; the 9.5 step here matches the first spring
// step for a pointer 100 to the right.
TEST_F(KsExtendedSpriteTest, SpringActsOnlyWhilePressedUnlessAskedOtherwise) {
    registerMouseControl();
    for (bool onPressed : {true, false}) {
        SCOPED_TRACE(onPressed ? "on pressed" : "always");
        auto sprite = extendedSprite(0, 0);
        sprite->enableMouseSpring(onPressed);
        EXPECT_TRUE(sprite->clickable);
        pointAt(100, 0);
        // With the button released, a spring that acts only while pressed leaves the sprite at 0.
        leftButton(KsInputState::RELEASED);
        sprite->update(0.016);
        EXPECT_EQ(sprite->x, onPressed ? 0 : 9.5);
    }
}

}  // namespace
}  // namespace particletest
