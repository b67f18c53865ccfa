/*
 * Tests KsSpriteGroup, a sprite that keeps its members in an inner group and passes its own
 * changes on to them. Members are stored in world coordinates: adding a member shifts it by the
 * group's position, and moving the group moves every existing member by the same delta. Alpha,
 * exists and the offset and scale points reach the members, while graphics calls are refused or
 * ignored. The tests also show that a destroyed group cannot be brought back, and that the typed
 * variant returns members cast to its element type.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/KsSprite.h"
// Complete types for the sprite members that a test subclass of KsSprite destroys.
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/math/KsMatrix.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "engine/core/group/KsTypedSpriteGroup.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/Error.h"

namespace {

using kestrel::KsGroup;
using kestrel::KsSprite;
using kestrel::KsSpriteGroup;
using kestrel::KsTypedSpriteGroup;
using platform::Ref;

// Builds a sprite at (x, y) with the given width, for the extent checks.
Ref<KsSprite> sprite(double x, double y, double width = 0) {
    auto s = platform::create<KsSprite>(x, y);
    s->set_width(width);
    return s;
}

class SpriteGroup : public ::testing::Test {
protected:
    // Every test starts with a group at (10, 20), which each added member is shifted by.
    Ref<KsSpriteGroup> group = platform::create<KsSpriteGroup>(10, 20);
};

TEST_F(SpriteGroup, IsASpriteGroupKindWithAnInnerGroup) {
    EXPECT_EQ(group->kestrelType, kestrel::KsType::SPRITEGROUP);
    ASSERT_NE(group->group, nullptr);
    // resolveGroup on a sprite group returns its inner group, not the sprite itself.
    EXPECT_EQ(KsGroup::resolveGroup(group.get()), group->group.get());
    EXPECT_DOUBLE_EQ(group->x, 10);
}

TEST_F(SpriteGroup, MembersKeepWorldCoordinatesAndMoveWithTheGroup) {
    // Added at (5, 5), the sprite lands at (15, 25); set_x(30) moves it by the delta of 20 to 35,
    // and setPosition(0, 0) takes it back by (-30, -20) to (5, 5).
    auto s = sprite(5, 5);
    group->add(s);
    EXPECT_DOUBLE_EQ(s->x, 15);
    EXPECT_DOUBLE_EQ(s->y, 25);

    group->set_x(30);
    EXPECT_DOUBLE_EQ(s->x, 35);
    EXPECT_DOUBLE_EQ(s->y, 25);

    group->setPosition(0, 0);
    EXPECT_DOUBLE_EQ(s->x, 5);
    EXPECT_DOUBLE_EQ(s->y, 5);
    EXPECT_DOUBLE_EQ(group->x, 0);
    EXPECT_DOUBLE_EQ(group->y, 0);
}

TEST_F(SpriteGroup, AMemberOrAGroupThatDoesNotExistIsNotMoved) {
    auto still = sprite(0, 0), moving = sprite(0, 0);
    group->add(still);
    group->add(moving);
    still->exists = false;
    group->set_x(50);
    // `still` was shifted to 10 when added but skipped by the move, while `moving` went from 10 to
    // 50 with the delta of 40.
    EXPECT_DOUBLE_EQ(still->x, 10);
    EXPECT_DOUBLE_EQ(moving->x, 50);

    group->exists = false;
    group->set_x(70);
    // A group that does not exist still takes its new x, but its members stay where they were.
    EXPECT_DOUBLE_EQ(group->x, 70);
    EXPECT_DOUBLE_EQ(moving->x, 50);
}

TEST_F(SpriteGroup, AlphaActsAsAFactorOnTheMembers) {
    auto s = sprite(0, 0);
    group->add(s);
    // Alpha is passed on as the ratio of new to old. From 1 to 0.5 gives 0.5; 2 is clamped to 1,
    // which doubles the member back to 1; after 0 the member stays at 0, because 0 times anything
    // is 0.
    group->set_alpha(0.5);
    EXPECT_DOUBLE_EQ(s->alpha, 0.5);
    group->set_alpha(2);
    EXPECT_DOUBLE_EQ(group->alpha, 1);
    EXPECT_DOUBLE_EQ(s->alpha, 1);
    group->set_alpha(0);
    group->set_alpha(1);
    EXPECT_DOUBLE_EQ(s->alpha, 0);
}

TEST_F(SpriteGroup, ExistsReachesOnlyMembersThatExist) {
    auto a = sprite(0, 0), b = sprite(0, 0);
    group->add(a);
    group->add(b);
    b->exists = false;
    // `a` gets exists=false because it still existed; `b` was already false and is skipped.
    group->set_exists(false);
    EXPECT_FALSE(a->exists);
    group->set_exists(true);
    // The group's set_exists(true) reaches only members that exist, so a member switched off by
    // the group stays off.
    EXPECT_FALSE(a->exists);  // not existing any more, so not reached
    EXPECT_FALSE(b->exists);
}

TEST_F(SpriteGroup, ResetPutsEveryMemberAtTheNewPosition) {
    auto a = sprite(1, 2), b = sprite(30, 40);
    group->add(a);
    group->add(b);
    // reset places every member at the point itself, without keeping its old offset from the
    // group.
    group->reset(100, 50);
    for (const auto& s : {a, b}) {
        EXPECT_DOUBLE_EQ(s->x, 100);
        EXPECT_DOUBLE_EQ(s->y, 50);
    }
}

TEST_F(SpriteGroup, WidthIsTheMembersExtent) {
    auto empty = platform::create<KsSpriteGroup>();
    // An empty group has width 0. Members at x 10 (width 20) and x 40 (width 5) reach from 10 to
    // 45, so the width is 35.
    EXPECT_DOUBLE_EQ(empty->get_width(), 0);
    auto origin = platform::create<KsSpriteGroup>();
    origin->add(sprite(10, 0, 20));
    origin->add(sprite(40, 0, 5));
    EXPECT_DOUBLE_EQ(origin->get_width(), 35);
}

TEST_F(SpriteGroup, RecycledObjectsAreNotShiftedByTheGroup) {
    KsGroup::Factory factory = []() -> KsGroup::Member { return platform::create<KsSprite>(1, 1); };
    // The factory's sprite stays at (1, 1) and is not moved by the group's (10, 20) offset, yet it
    // still counts as a member.
    auto made = group->recycle(nullptr, factory).as<KsSprite>();
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->x, 1);
    EXPECT_EQ(group->get_length(), 1);
}

TEST_F(SpriteGroup, PointChangesReachEveryExistingMember) {
    auto s = sprite(0, 0);
    group->add(s);
    // Setting the group's offset or scale point passes the new values to each existing member's
    // point of the same name.
    group->offset->set(3, 4);
    EXPECT_DOUBLE_EQ(s->offset->x, 3);
    EXPECT_DOUBLE_EQ(s->offset->y, 4);
    group->scale->set_x(2);
    EXPECT_DOUBLE_EQ(s->scale->x, 2);
}

TEST_F(SpriteGroup, GraphicsOperationsAreRefusedOrIgnored) {
    try {
        group->makeGraphic(4, 4);
        FAIL() << "makeGraphic should throw";
    } catch (const platform::Error& e) {
        // makeGraphic throws a platform::Error with this exact message, while loadGraphic does
        // nothing and returns the group.
        EXPECT_STREQ(e.what(), "This function is not supported in KsSpriteGroup");
    }
    EXPECT_EQ(group->loadGraphic(platform::Dynamic()), group);
}

TEST_F(SpriteGroup, DestroyEndsTheMembersToo) {
    auto s = sprite(0, 0);
    group->add(s);
    // destroy ends the members (exists false) and releases both the inner group and the sprite
    // list.
    group->destroy();
    EXPECT_EQ(group->group, nullptr);
    EXPECT_FALSE(s->exists);
    EXPECT_EQ(group->_sprites(), nullptr);
}

// The ways back to life that a destroyed group refuses: its motion points are released, and the
// frames update every group that exists.
struct Revival {
    const char* name;
    // A captureless lambda converts to this plain function pointer in the instantiation below.
    void (*bringBack)(KsSpriteGroup&);
};

class DestroyedSpriteGroup : public SpriteGroup, public ::testing::WithParamInterface<Revival> {};

TEST_P(DestroyedSpriteGroup, StaysGone) {
    // Killing first shows that each revival path does bring a live-but-killed group back; only
    // after destroy must it fail.
    group->kill();
    GetParam().bringBack(*group);
    ASSERT_TRUE(group->exists) << "a live group comes back";
    group->destroy();
    GetParam().bringBack(*group);
    EXPECT_FALSE(group->exists);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DestroyedSpriteGroup,
    ::testing::Values(Revival{"reset", [](KsSpriteGroup& g) { g.reset(3, 4); }},
                      Revival{"revive", [](KsSpriteGroup& g) { g.revive(); }},
                      Revival{"existsSetter", [](KsSpriteGroup& g) { g.set_exists(true); }},
                      Revival{"initVarsThenRevive",
                              [](KsSpriteGroup& g) {
                                  g.initVars();
                                  g.revive();
                              }}),
    [](const ::testing::TestParamInfo<Revival>& info) { return std::string(info.param.name); });

class Ship : public KsSprite {};

TEST_F(SpriteGroup, TypedSpriteGroupsHandOutTypedMembers) {
    // The fleet sits at x 5, so the added ship moves to x 5.
    auto fleet = platform::create<KsTypedSpriteGroup<Ship>>(5, 0);
    auto ship = platform::create<Ship>();
    EXPECT_EQ(fleet->add(ship), ship);
    EXPECT_EQ(fleet->member(0), ship);
    EXPECT_DOUBLE_EQ(ship->x, 5);
    fleet->add(sprite(0, 0));  // another sprite type reads as no Ship
    EXPECT_EQ(fleet->member(1), nullptr);
    EXPECT_EQ(fleet->get_length(), 2);
}

}  // namespace
