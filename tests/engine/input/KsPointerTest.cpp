/*
 * Tests a standalone KsPointer seen through the headless game's camera.
 * setGlobalScreenPositionUnsafe stores only the raw global pixel. getScreenPosition and
 * getWorldPosition then compute fractional points on demand from the camera's place, zoom and
 * scroll. updatePositions copies those values, cut to integers, into the screenX/Y and x/y fields.
 * overlaps tests the stored world point against objects and against every member of a group.
 */
#include <gtest/gtest.h>

#include "engine/core/KsBasic.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/input/KsPointer.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/Error.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsCamera;
using kestrel::KsG;
using kestrel::KsPoint;
using kestrel::KsPointer;
using platform::Ref;

// A pointer seen through the headless game's default camera.
class KsPointerTest : public testsupport::HeadlessGameTest {
protected:
    // A fresh pointer per test, not the game mouse, so backend events cannot move it.
    void SetUp() override {
        start();
        pointer = platform::make<KsPointer>();
    }
    KsCamera& camera() { return *KsG::camera; }
    // Camera y is always 0 here, so only x shows the effect of the camera's place.
    void place(double cameraX, double zoom, double scrollX, double scrollY) {
        camera().x = cameraX;
        camera().y = 0;
        camera().zoom = zoom;
        camera().scroll->set(scrollX, scrollY);
    }
    Ref<KsPointer> pointer;
};

// Screen is (global - camera place) / zoom, and world is screen + scroll. For example, camera x 40
// with zoom 2 maps global 100 to screen (100 - 40) / 2 = 30. Global 39 gives -0.5, which is stored
// as 0, so the cut is toward zero.
TEST_F(KsPointerTest, PositionsThroughCameraPlaceZoomAndScroll) {
    struct Case {
        double cameraX, zoom, scrollX, scrollY;
        int globalX, globalY;
        double screenX, screenY, worldX, worldY;
        int storedScreenX, storedScreenY, storedX, storedY;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 100, 50, 100, 50, 100, 50, 100, 50, 100, 50},
        {0, 1, 30.5, -10, 100, 50, 100, 50, 130.5, 40, 100, 50, 130, 40},
        {40, 2, 0, 0, 100, 50, 30, 25, 30, 25, 30, 25, 30, 25},
        {40, 2, 0, 0, 39, 50, -0.5, 25, -0.5, 25, 0, 25, 0, 25},  // toward zero, not floor
        {0, 2, 10, 20, 101, 61, 50.5, 30.5, 60.5, 50.5, 50, 30, 60, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "camera x " << c.cameraX << " zoom " << c.zoom << " global " << c.globalX);
        place(c.cameraX, c.zoom, c.scrollX, c.scrollY);
        pointer->setGlobalScreenPositionUnsafe(c.globalX, c.globalY);
        Ref<KsPoint> screen = pointer->getScreenPosition();
        Ref<KsPoint> world = pointer->getWorldPosition();
        EXPECT_DOUBLE_EQ(screen->x, c.screenX);
        EXPECT_DOUBLE_EQ(screen->y, c.screenY);
        EXPECT_DOUBLE_EQ(world->x, c.worldX);
        EXPECT_DOUBLE_EQ(world->y, c.worldY);
        // The computed points come from a pool and are put back before the next case.
        screen->put();
        world->put();
        pointer->updatePositions();
        EXPECT_EQ(pointer->screenX, c.storedScreenX);
        EXPECT_EQ(pointer->screenY, c.storedScreenY);
        EXPECT_EQ(pointer->x, c.storedX);
        EXPECT_EQ(pointer->y, c.storedY);
    }
}

// The raw position stays invisible in the stored fields, and in toString, until updatePositions
// copies it.
TEST_F(KsPointerTest, PositionsAreStoredOnlyByUpdatePositions) {
    place(0, 1, 0, 0);
    pointer->setGlobalScreenPositionUnsafe(5, 6);
    EXPECT_EQ(pointer->x, 0);
    EXPECT_EQ(pointer->screenY, 0);
    pointer->updatePositions();
    EXPECT_EQ(pointer->x, 5);
    EXPECT_EQ(pointer->screenY, 6);
    EXPECT_EQ(pointer->toString(), "(x: 5 | y: 6)");
}

// The pointer stands at (10, 10). The object spanning x 5 to 15 contains it, but the one whose
// left edge is at x 10 does not, because edges are strict.
TEST_F(KsPointerTest, OverlapsTestsObjectsWithStrictEdgesAndWalksWholeGroups) {
    place(0, 1, 0, 0);
    pointer->setGlobalScreenPositionUnsafe(10, 10);
    pointer->updatePositions();
    auto under = platform::create<kestrel::KsObject>(5, 5, 10, 10);
    auto edge = platform::create<kestrel::KsObject>(10, 0, 10, 20);
    EXPECT_TRUE(pointer->overlaps(under));
    EXPECT_FALSE(pointer->overlaps(edge)) << "a point on the left edge is outside";

    auto group = platform::create<kestrel::KsGroup>();
    group->add(edge);
    EXPECT_FALSE(pointer->overlaps(group));
    under->set_exists(false);
    group->add(under);
    EXPECT_FALSE(pointer->overlaps(group)) << "members that do not exist are skipped";
    under->set_exists(true);
    EXPECT_TRUE(pointer->overlaps(group));

    // The walk goes on after a hit: a member that is no object behind it still fails the cast.
    group->add(platform::create<kestrel::KsBasic>());
    // The member that is no object is reached after a hit on an earlier one, so the cast still
    // throws.
    EXPECT_THROW(pointer->overlaps(group), platform::InvalidCast);
}

}  // namespace
