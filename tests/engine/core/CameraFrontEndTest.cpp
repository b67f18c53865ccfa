/*
 * Checks the camera front end inside a headless game that `start()` boots before each test. Each
 * test reaches the front end through `KsG::cameras`. It checks the camera list, IDs, and where
 * each camera's `flashSprite` sits among the game's children. It also checks that `lock`, `update`
 * and the effect calls reach the listed cameras. Boot leaves a single default camera, which is
 * `KsG::camera` and the first entry of the list.
 */
#include "support/HeadlessGameFixture.h"
#include "engine/core/CameraFrontEnd.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/graphics/KsDrawStackItem.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/ClassInfo.h"

namespace {

using kestrel::CameraFrontEnd;
using kestrel::KsCamera;
using kestrel::KsG;
using platform::Ref;

class CameraFrontEndTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override { start(); }

    CameraFrontEnd& cameras() { return *KsG::cameras; }
    // Returns the position of the camera's sprite in the game's child list, so tests can compare
    // stacking order between cameras and the input container.
    int indexInGame(const Ref<KsCamera>& camera) {
        return KsG::game->getChildIndex(camera->flashSprite);
    }
};

TEST_F(CameraFrontEndTest, ResetLeavesOneFullSizeDefaultCamera) {
    ASSERT_EQ(cameras().list->size(), 1u);
    const Ref<KsCamera> first = cameras().list->front();
    EXPECT_EQ(KsG::camera, first);
    EXPECT_EQ(first->ID, 0);
    EXPECT_EQ(first->width, KsG::width);
    EXPECT_EQ(first->height, KsG::height);
    // The front end's list is the very object `KsCamera::defaultCameras` points at, not a copy.
    EXPECT_EQ(KsCamera::defaultCameras, cameras().list);

    // Set before `reset` so the test can see that the replacement camera inherits the old default
    // camera's background colour.
    cameras().set_bgColor(static_cast<int>(0xFF336699));
    cameras().reset();
    EXPECT_NE(KsG::camera, first);
    EXPECT_EQ(first->flashSprite, nullptr);                         // destroyed
    EXPECT_EQ(KsG::camera->bgColor, static_cast<int>(0xFF336699));  // copied from the old one
    EXPECT_EQ(cameras().get_bgColor(), static_cast<int>(0xFF336699));
}

TEST_F(CameraFrontEndTest, AddedCamerasLieBelowTheInputContainerInListOrder) {
    const Ref<KsCamera> first = KsG::camera;
    auto second = platform::make<KsCamera>(0, 0, 100, 100);
    EXPECT_EQ(cameras().add(second), second);
    EXPECT_EQ(second->ID, 1);
    // A new camera's sprite goes right above the last camera's sprite and right below the input
    // container; with the first at index i, the second sits at i+1 and the container at i+2.
    EXPECT_EQ(indexInGame(second), indexInGame(first) + 1);
    EXPECT_EQ(KsG::game->getChildIndex(KsG::game->_inputContainer), indexInGame(second) + 1);

    cameras().remove(first);
    // IDs follow list position: once the first camera leaves, the second is renumbered from 1 to
    // 0.
    EXPECT_EQ(second->ID, 0);
    EXPECT_EQ(first->flashSprite, nullptr);
    EXPECT_EQ(cameras().list->size(), 1u);
}

TEST_F(CameraFrontEndTest, RemovingAnUnlistedCameraWarnsAndStillDestroysIt) {
    auto stranger = platform::make<KsCamera>();
    cameras().remove(stranger);
    EXPECT_EQ(stranger->flashSprite, nullptr);
    EXPECT_EQ(cameras().list->size(), 1u);
    cameras().remove(nullptr, false);  // no crash, only the warning
}

TEST_F(CameraFrontEndTest, HiddenCamerasAreSkippedByTheDrawPassesButStillUpdated) {
    auto hidden = cameras().add(platform::make<KsCamera>(0, 0, 50, 50));
    hidden->set_visible(false);
    // Puts one value on the hidden camera's draw stack so the test can see that `lock` did not
    // empty it.
    hidden->getDrawStackItem(nullptr, false, 0).push(1);
    hidden->flash();
    cameras().lock();
    EXPECT_EQ(hidden->_headOfDrawStack->position, 1);  // not emptied
    cameras().update(0.5);
    // The flash alpha has dropped from 1 to 0.5, which shows that `update` still reached the
    // hidden camera.
    EXPECT_DOUBLE_EQ(hidden->_fxFlashAlpha, 0.5);  // updated while active
}

TEST_F(CameraFrontEndTest, EffectsReachEveryCamera) {
    auto second = cameras().add(platform::make<KsCamera>(0, 0, 50, 50));
    second->flash(static_cast<int>(0xFF0000FF));
    // Without forcing, a camera that is already flashing keeps its own colour while the idle
    // default camera takes the new one.
    cameras().flash(-1);
    EXPECT_EQ(KsG::camera->_fxFlashColor, -1);
    EXPECT_EQ(second->_fxFlashColor, static_cast<int>(0xFF0000FF));  // already flashing
    // The fourth argument forces the flash to restart on every camera, so the second one switches
    // to the new colour.
    cameras().flash(-1, 1.0, nullptr, true);
    EXPECT_EQ(second->_fxFlashColor, -1);

    // With no arguments, every camera, the added one included, shakes on both axes for 0.5
    // seconds.
    cameras().shake();
    EXPECT_EQ(second->_fxShakeDirection, kestrel::KsCameraShakeDirection::BOTH_AXES);
    EXPECT_DOUBLE_EQ(second->_fxShakeDuration, 0.5);
}

}  // namespace
