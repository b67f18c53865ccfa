/*
 * Tests KsObject on its own and with a camera: the defaults that construction sets, one update's
 * integration of velocity, acceleration, drag and the caps, the touching flags, strict overlap
 * tests against points, objects and groups, the size and solidity setters, health, and the kill,
 * reset and destroy cycle. Each test builds fresh objects through the `object` helper, so no state
 * carries from one test to the next. The motion cases run once on each axis with the same numbers.
 * The camera fixture gives the screen-space tests a 100 x 80 view at zoom 1.
 */
#include <gtest/gtest.h>

#include "engine/core/KsCamera.h"
#include "engine/core/KsObject.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/Error.h"

namespace {

using kestrel::KsBasic;
using kestrel::KsGroup;
using kestrel::KsObject;
using kestrel::KsPoint;
using platform::Ref;

// A 10 x 10 box at the origin unless told otherwise, so the overlap tests can state exact edges.
Ref<KsObject> object(double x = 0, double y = 0, double width = 10, double height = 10) {
    return platform::create<KsObject>(x, y, width, height);
}

TEST(KsObject, ConstructionRunsTheSettersAndInitVars) {
    auto o = object(3, 4, 5, 6);
    EXPECT_EQ(o->kestrelType, kestrel::KsType::OBJECT);
    EXPECT_DOUBLE_EQ(o->last->x, 3);
    EXPECT_DOUBLE_EQ(o->last->y, 4);
    EXPECT_DOUBLE_EQ(o->get_width(), 5);
    EXPECT_DOUBLE_EQ(o->maxVelocity->x, 10000);
    EXPECT_DOUBLE_EQ(o->scrollFactor->y, 1);
    EXPECT_EQ(o->allowCollisions, KsObject::ANY);
}

// The inputs go on one axis only. The results are the distance moved and the velocity after a
// single update of `elapsed` seconds.
struct MotionCase {
    const char* name;
    double velocity, acceleration, drag, maxVelocity, elapsed;
    double expectedMove, expectedVelocity;
};

class KsObjectMotion : public ::testing::TestWithParam<MotionCase> {};

TEST_P(KsObjectMotion, MovesByTheMeanOfTheOldAndNewSpeed) {
    const MotionCase& c = GetParam();
    // The same case runs on x and then on y, so both axes must integrate the same way.
    for (bool vertical : {false, true}) {
        auto o = object(0, 0);
        (vertical ? o->velocity->y : o->velocity->x) = c.velocity;
        (vertical ? o->acceleration->y : o->acceleration->x) = c.acceleration;
        (vertical ? o->drag->y : o->drag->x) = c.drag;
        (vertical ? o->maxVelocity->y : o->maxVelocity->x) = c.maxVelocity;
        o->update(c.elapsed);
        EXPECT_NEAR(vertical ? o->y : o->x, c.expectedMove, 1e-9) << c.name;
        EXPECT_NEAR(vertical ? o->velocity->y : o->velocity->x, c.expectedVelocity, 1e-9) << c.name;
        // `last` holds the position from before the move, here the start at 0.
        EXPECT_DOUBLE_EQ(vertical ? o->last->y : o->last->x, 0) << c.name;
    }
}

// Worked numbers, move = mean of old and new velocity times elapsed: steady 100 * 0.016 = 1.6;
// accelerating 0 to 100 gives (0 + 100) / 2 = 50; limited reaches 1000 but is capped at 100, so
// again 50; dragged falls from 100 to 50 and moves (100 + 50) / 2 = 75; dragToRest stops at 0
// instead of going negative and moves (10 + 0) / 2 = 5.
INSTANTIATE_TEST_SUITE_P(Cases, KsObjectMotion,
                         ::testing::Values(MotionCase{"steady", 100, 0, 0, 10000, 0.016, 1.6, 100},
                                           MotionCase{"accelerating", 0, 100, 0, 10000, 1, 50, 100},
                                           MotionCase{"limited", 0, 1000, 0, 100, 1, 50, 100},
                                           MotionCase{"dragged", 100, 0, 50, 10000, 1, 75, 50},
                                           MotionCase{"dragToRest", 10, 0, 50, 10000, 1, 5, 0}));

TEST(KsObject, AngularMotionTurnsTheObject) {
    auto o = object();
    o->angularAcceleration = 90;
    o->maxAngular = 45;
    // The angular acceleration of 90 is capped at 45, and the angle moves by (0 + 45) / 2 = 22.5.
    o->update(1);
    EXPECT_DOUBLE_EQ(o->angularVelocity, 45);
    EXPECT_DOUBLE_EQ(o->angle, 22.5);
}

TEST(KsObject, WithoutMovesTheUpdateStillRecordsLastAndTouching) {
    auto o = object(5, 6);
    o->moves = false;
    o->velocity->set(100, 100);
    o->set_x(7);
    o->touching = KsObject::FLOOR;
    // With `moves` off, the velocity is ignored. `last` still takes the current x of 7, and
    // `touching` passes into `wasTouching` before it is cleared.
    o->update(1);
    EXPECT_DOUBLE_EQ(o->x, 7);
    EXPECT_DOUBLE_EQ(o->last->x, 7);
    EXPECT_EQ(o->wasTouching, KsObject::FLOOR);
    EXPECT_EQ(o->touching, KsObject::NONE);
}

TEST(KsObject, JustTouchedHoldsOnlyForTheFirstUpdateOfAContact) {
    auto o = object();
    o->touching = KsObject::FLOOR;
    EXPECT_TRUE(o->justTouched(KsObject::FLOOR));
    // The update moves FLOOR into `wasTouching`, so a contact that lasts is no longer new.
    o->update(0.016);
    o->touching = KsObject::FLOOR;  // the contact lasts
    EXPECT_TRUE(o->isTouching(KsObject::FLOOR));
    EXPECT_FALSE(o->justTouched(KsObject::FLOOR));
}

TEST(KsObject, PointTestsAreStrict) {
    auto o = object(10, 10, 10, 10);
    // Edges do not count: x = 10 is the left edge and y = 20 is the bottom edge of the box from 10
    // to 20.
    EXPECT_FALSE(o->overlapsPoint(KsPoint::get(10, 15)));
    EXPECT_TRUE(o->overlapsPoint(KsPoint::get(10.5, 15)));
    EXPECT_FALSE(o->overlapsPoint(KsPoint::get(15, 20)));
}

TEST(KsObject, OverlapsObjectsStrictlyAndAtAnotherPlace) {
    auto a = object(0, 0, 10, 10);
    EXPECT_TRUE(a->overlaps(object(9, 9, 10, 10)));
    EXPECT_FALSE(a->overlaps(object(10, 0, 10, 10)));  // edge to edge
    // Placed at (100, 100), `a` spans 100..110 on both axes, which meets 105..115 by 95..105. Its
    // real place no longer matters.
    EXPECT_TRUE(a->overlapsAt(100, 100, object(105, 95, 10, 10)));
    EXPECT_FALSE(a->overlapsAt(100, 100, object(9, 9, 10, 10)));
}

TEST(KsObject, OverlapsAGroupUntilTheFirstHitIgnoringFlagsAndEmptySlots) {
    auto a = object(0, 0, 10, 10);
    auto group = platform::create<KsGroup>();
    // An empty group, and then a group whose only slot is null, both give false.
    EXPECT_FALSE(a->overlaps(group));
    group->members.set(0, nullptr);
    group->length = 1;
    EXPECT_FALSE(a->overlaps(group));

    auto hit = object(5, 5, 10, 10);
    // Only the boxes are compared, so a member that does not exist still counts as a hit.
    hit->exists = false;  // flags play no part
    group->add(object(50, 50));
    group->add(hit);
    EXPECT_TRUE(a->overlaps(group));
    EXPECT_TRUE(a->overlapsAt(0, 0, group));
}

TEST(KsObject, OverlapsWithSomethingThatIsNotAnObjectIsAnInvalidCast) {
    auto a = object();
    // A KsBasic is not a KsObject, so the overlap test cannot read a box from it.
    EXPECT_THROW(a->overlaps(platform::make<KsBasic>()), platform::InvalidCast);
}

TEST(KsObject, NegativeSizesAreRefusedAndSolidityReadsAnyDirection) {
    auto o = object(0, 0, 4, 5);
    // A negative size is refused, yet the setter still returns the value it was given.
    EXPECT_DOUBLE_EQ(o->set_width(-1), -1);
    EXPECT_DOUBLE_EQ(o->set_height(-2), -2);
    EXPECT_DOUBLE_EQ(o->get_width(), 4);
    EXPECT_DOUBLE_EQ(o->get_height(), 5);

    o->allowCollisions = KsObject::UP;
    // Any single direction bit makes the object solid. Setting solid writes all bits or none.
    EXPECT_TRUE(o->get_solid());
    o->set_solid(false);
    EXPECT_EQ(o->allowCollisions, KsObject::NONE);
    o->set_solid(true);
    EXPECT_EQ(o->allowCollisions, KsObject::ANY);
}

TEST(KsObject, HurtKillsAtZeroHealth) {
    auto o = object();
    o->hurt(0.5);
    EXPECT_TRUE(o->alive);
    // The object lives through the first 0.5 and dies on the second, so reaching zero health kills
    // it.
    o->hurt(0.5);
    EXPECT_FALSE(o->alive);
    EXPECT_FALSE(o->exists);
}

TEST(KsObject, ResetRevivesAtRestWithoutHistory) {
    auto o = object();
    o->kill();
    o->velocity->set(5, 5);
    o->touching = o->wasTouching = KsObject::ANY;
    // The reset revives the object at (30, 40) with no velocity, and `last` is set there too, so
    // the next update sees no movement.
    o->reset(30, 40);
    EXPECT_TRUE(o->exists && o->alive);
    EXPECT_DOUBLE_EQ(o->last->x, 30);
    EXPECT_DOUBLE_EQ(o->last->y, 40);
    EXPECT_DOUBLE_EQ(o->velocity->x, 0);
    EXPECT_EQ(o->touching | o->wasTouching, KsObject::NONE);
}

TEST(KsObject, DestroyGivesThePointsBack) {
    auto o = object();
    Ref<KsPoint> velocity = o->velocity;
    o->destroy();
    EXPECT_EQ(o->velocity, nullptr);
    EXPECT_EQ(o->last, nullptr);
    EXPECT_EQ(o->_rect, nullptr);
    // The copy of `velocity` kept before destroy shows that the point went back to its pool.
    EXPECT_TRUE(velocity->_inPool);
}

// Revival by name after destroy: initVars makes the motion points and `last` again, but the
// object's screen point stays released, and the frames would read it.
TEST(KsObject, DestroyedObjectStaysGoneWhenItsVarsAreMadeAgain) {
    auto o = object();
    o->kill();
    o->revive();
    ASSERT_TRUE(o->exists) << "a live object comes back";
    o->destroy();
    // A revive after this initVars and a reset both leave the object gone, while the revive before
    // destroy brought it back.
    o->initVars();
    o->revive();
    EXPECT_FALSE(o->exists);
    o->reset(1, 2);
    EXPECT_FALSE(o->exists);
}

class KsObjectOnScreen : public ::testing::Test {
protected:
    // A view 100 wide and 80 high at zoom 1, starting at no scroll.
    Ref<kestrel::KsCamera> camera = platform::make<kestrel::KsCamera>(0, 0, 100, 80, 1);
};

TEST_F(KsObjectOnScreen, ScreenPositionsFloorBeforeTakingTheScroll) {
    auto o = object(10.7, 20.2);
    camera->scroll->set(0.5, 10);
    Ref<KsPoint> p = o->getScreenPosition(nullptr, camera);
    // The floors come first: 10 - 0.5 = 9.5 and 20 - 10 = 10.
    EXPECT_DOUBLE_EQ(p->x, 9.5);
    EXPECT_DOUBLE_EQ(p->y, 10);

    o->pixelPerfectPosition = false;
    o->scrollFactor->set(0, 0.5);
    o->getScreenPosition(p, camera);
    // Without flooring, and with scroll factors (0, 0.5): x = 10.7 - 0 and y = 20.2 - 10 * 0.5 =
    // 15.2. The same point `p` is filled again.
    EXPECT_DOUBLE_EQ(p->x, 10.7);
    EXPECT_DOUBLE_EQ(p->y, 15.2);
}

TEST_F(KsObjectOnScreen, OnScreenAndScreenSpaceOverlapsUseTheCamera) {
    auto o = object(95, 10);
    EXPECT_TRUE(o->isOnScreen(camera));
    camera->scroll->set(-6, 0);  // the object moves right, past the view's edge
    // The box spans 95..105 on screen, so at this scroll it starts at 101, past the 100 wide view.
    EXPECT_FALSE(o->isOnScreen(camera));

    auto near = object(90, 10);
    auto far = object(300, 10);
    EXPECT_TRUE(o->overlaps(near, true, camera));
    // In screen space the requested place plays no part.
    EXPECT_EQ(o->overlapsAt(500, 500, near, true, camera), o->overlaps(near, true, camera));
    EXPECT_EQ(o->overlapsAt(0, 0, far, true, camera), o->overlaps(far, true, camera));
}

}  // namespace
