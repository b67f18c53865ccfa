/*
 * Tests the trail effect, which keeps fading copies of a moving sprite. The checks cover how the
 * copies fade, how often the sprite's state is recorded, and how the recorded history is reused,
 * reset and released. The fixture clears the global elapsed time and builds a 4 x 4 sprite at the
 * origin; trail() then makes trails that follow it. run() moves the sprite one pixel right and ten
 * degrees per step and updates the trail after each move. copy() and existing() read the copies
 * back through the trail's group, so a test checks state only after the run() calls it needs.
 */
#include <cmath>
#include <vector>

#include "../../text/TextWorld.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/display/addons/effects/KsTrail.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/math/KsPoint.h"

namespace texttest {
namespace {

using kestrel::KsSprite;
using kestrel::KsTrail;
using platform::Ref;

// A trail behind a small sprite that moves one pixel right per update.
class Trail : public TextWorld {
protected:
    void SetUp() override {
        TextWorld::SetUp();
        kestrel::KsG::elapsed = 0;  // the copies must not move by themselves
        target = platform::create<KsSprite>(0, 0);
        target->makeGraphic(4, 4, static_cast<int>(0xFFFF0000));
    }

    Ref<KsTrail> trail(int length = 10, int delay = 3) {
        // The defaults, length 10 and delay 3, are what the fade test expects: ten copies and one
        // record every third update.
        return platform::create<KsTrail>(target, nullptr, length, delay);
    }

    // Moves the target and updates the trail `times` times.
    void run(KsTrail& made, int times) {
        for (int i = 0; i < times; ++i) {
            // The angle rises with x, so a copy's angle and x together tell which update it was
            // recorded at. update(0) passes no time, so only the count of updates drives
            // recording.
            target->set_x(target->x + 1);
            target->set_angle(target->angle + 10);
            made.update(0);
        }
    }

    static Ref<KsSprite> copy(const KsTrail& made, int i) {
        // Copy i sits at index i of the trail's group, and index 0 holds the newest record, as
        // CopyIHoldsTheStateDelayTimesIUpdatesAgo checks.
        return made.group->members.get(i).as<KsSprite>();
    }

    static int existing(const KsTrail& made) {
        int count = 0;
        // Counts up to get_length(), so this assumes the group holds one copy per unit of length.
        for (int i = 0; i < made.get_length(); ++i) count += copy(made, i)->exists ? 1 : 0;
        return count;
    }

    Ref<KsSprite> target;
};

TEST_F(Trail, CopiesFadeByTheDifferenceAndTheTransparentOneIsKilled) {
    const Ref<KsTrail> made = trail();
    ASSERT_EQ(made->get_length(), 10);
    // The first eight copies step down by 0.05 from 0.4. Copy 8 is checked only for a positive
    // alpha and being alive, while copy 9, at alpha 0, must be killed.
    const double expected[] = {0.4, 0.35, 0.3, 0.25, 0.2, 0.15, 0.1, 0.05};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(copy(*made, i)->alpha, expected[i], 1e-9) << i;
    EXPECT_GT(copy(*made, 8)->alpha, 0);
    EXPECT_TRUE(copy(*made, 8)->alive);
    EXPECT_EQ(copy(*made, 9)->alpha, 0);
    EXPECT_FALSE(copy(*made, 9)->alive);
    EXPECT_EQ(existing(*made), 0) << "no copy shows before the first record";
    EXPECT_FALSE(made->get_solid());
}

// One parameter row: trail length, delay, number of run() updates, and the number of copies that
// must then show, which must also equal the number of recorded positions.
struct DelayCase {
    const char* name;
    int length;
    int delay;
    int updates;
    int shown;
};

class TrailDelay : public Trail, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TrailDelay, OneCopyAppearsPerRecordUpToTheLength) {
    const DelayCase& c = GetParam();
    const Ref<KsTrail> made = trail(c.length, c.delay);
    run(*made, c.updates);
    EXPECT_EQ(existing(*made), c.shown);
    EXPECT_EQ(made->_recentPositions.length(), c.shown);
    EXPECT_LE(made->_recentAngles.length(), c.length);
    EXPECT_LE(made->_recentScales.length(), c.length);
    EXPECT_LE(made->_recentFrames.length(), c.length);
}

// Worked rows: EveryThird records at updates 3 and 6 of 8, giving 2 copies. BeforeFirstRecord
// stops at update 2, before the first record, giving 0. FullHistory makes 20 records but keeps
// only length 3.
INSTANTIATE_TEST_SUITE_P(Cases, TrailDelay,
                         ::testing::Values(DelayCase{"EveryUpdate", 5, 1, 3, 3},
                                           DelayCase{"EveryThird", 5, 3, 8, 2},
                                           DelayCase{"FullHistory", 3, 1, 20, 3},
                                           DelayCase{"BeforeFirstRecord", 5, 3, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Trail, CopyIHoldsTheStateDelayTimesIUpdatesAgo) {
    const Ref<KsTrail> made = trail(4, 2);
    // With an offset of 1, each copy's x must be one less than the recorded x.
    target->offset->set(1, 0);
    run(*made, 8);  // records at updates 2, 4, 6, 8: x was 2, 4, 6, 8
    for (int i = 0; i < 4; ++i) {
        // Copy 0 holds the newest record (x 8) and copy 3 the oldest (x 2). At ten degrees per
        // pixel their angles are 80 down to 20.
        const double recordedX = 8 - 2 * i;
        EXPECT_EQ(copy(*made, i)->x, recordedX - 1) << i;
        EXPECT_EQ(copy(*made, i)->angle, recordedX * 10) << i;
    }
}

TEST_F(Trail, FullHistoryReusesItsOldestPoint) {
    const Ref<KsTrail> made = trail(2, 1);
    run(*made, 2);
    // Index 1 holds the older of the two points. After one more record, the same point object must
    // come back at index 0, so a full history recycles its oldest point rather than making a new
    // one.
    const Ref<kestrel::KsPoint> oldest = made->_recentPositions.get(1);
    run(*made, 1);
    EXPECT_EQ(made->_recentPositions.get(0), oldest);
    EXPECT_EQ(made->_recentPositions.length(), 2);
}

TEST_F(Trail, DisabledRotationLeavesAnglesAlone) {
    const Ref<KsTrail> made = trail(3, 1);
    // With value changes off, no angles are stored and every copy keeps angle 0. The copies still
    // follow x: three records of x 1, 2 and 3 put copy 0 at 3.
    made->changeValuesEnabled(false);
    run(*made, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy(*made, i)->angle, 0);
        EXPECT_EQ(copy(*made, i)->x, 3 - i);
    }
    EXPECT_EQ(made->_recentAngles.length(), 0);
}

TEST_F(Trail, ResetHidesEveryCopyUntilNewRecordsArrive) {
    const Ref<KsTrail> made = trail(3, 1);
    run(*made, 3);
    // Reset must leave no copy showing and an empty position history. One new record then shows
    // exactly one copy.
    made->resetTrail();
    EXPECT_EQ(existing(*made), 0);
    EXPECT_EQ(made->_recentPositions.length(), 0);
    run(*made, 1);
    EXPECT_EQ(existing(*made), 1);
}

TEST_F(Trail, TrailWithItsOwnGraphicRecordsNoFrames) {
    // A 6 x 2 bitmap given as the graphic makes copy 0 report frame width 6 rather than the
    // target's 4, and no frames or animations are recorded.
    const Ref<KsTrail> made = platform::create<KsTrail>(
        target, platform::Dynamic(platform::make<platform::BitmapData>(6, 2, true, -1)), 3, 1);
    run(*made, 3);
    EXPECT_EQ(made->_recentFrames.length(), 0);
    EXPECT_EQ(made->_recentAnimations.length(), 0);
    EXPECT_EQ(copy(*made, 0)->frameWidth, 6);
}

TEST_F(Trail, IncreaseLengthContinuesTheFade) {
    const Ref<KsTrail> made = trail(2, 1);
    // Length 2 grown by 2 gives 4, and growing by 0 must change nothing. The new last copy
    // continues the fade at alpha 0.25.
    made->increaseLength(2);
    made->increaseLength(0);
    EXPECT_EQ(made->_trailLength, 4);
    EXPECT_EQ(made->get_length(), 4);
    EXPECT_NEAR(copy(*made, 3)->alpha, 0.25, 1e-9);
}

TEST_F(Trail, DestroyGivesThePointsBack) {
    const Ref<KsTrail> made = trail(3, 1);
    run(*made, 3);
    // destroy() must empty the position history and drop the references to the sprite and its
    // origin.
    made->destroy();
    EXPECT_EQ(made->_recentPositions.length(), 0);
    EXPECT_EQ(made->sprite, nullptr);
    EXPECT_EQ(made->_spriteOrigin, nullptr);
}

}  // namespace
}  // namespace texttest
