#include <cstddef>
#include <vector>

#include "support/HeadlessGameFixture.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/display/list/Sprite.h"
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
    EXPECT_EQ(KsCamera::defaultCameras, cameras().list);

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
    EXPECT_EQ(indexInGame(second), indexInGame(first) + 1);
    EXPECT_EQ(KsG::game->getChildIndex(KsG::game->_inputContainer), indexInGame(second) + 1);

    cameras().remove(first);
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
    hidden->getDrawStackItem(nullptr, false, 0).push(1);
    hidden->flash();
    cameras().lock();
    EXPECT_EQ(hidden->_headOfDrawStack->position, 1);  // not emptied
    cameras().update(0.5);
    EXPECT_DOUBLE_EQ(hidden->_fxFlashAlpha, 0.5);  // updated while active
}

TEST_F(CameraFrontEndTest, EffectsReachEveryCamera) {
    auto second = cameras().add(platform::make<KsCamera>(0, 0, 50, 50));
    second->flash(static_cast<int>(0xFF0000FF));
    cameras().flash(-1);
    EXPECT_EQ(KsG::camera->_fxFlashColor, -1);
    EXPECT_EQ(second->_fxFlashColor, static_cast<int>(0xFF0000FF));  // already flashing
    cameras().flash(-1, 1.0, nullptr, true);
    EXPECT_EQ(second->_fxFlashColor, -1);

    cameras().shake();
    EXPECT_EQ(second->_fxShakeDirection, kestrel::KsCameraShakeDirection::BOTH_AXES);
    EXPECT_DOUBLE_EQ(second->_fxShakeDuration, 0.5);
}

// A state's frames drawn through the default camera: each frame a few batches alternating two
// graphics (so each request takes a new item), one of them `large` values long, the large one
// moving from frame to frame and the batch count changing, as the battle's layers come and go.
void drawFrames(const Ref<kestrel::KsGraphic>& a, const Ref<kestrel::KsGraphic>& b, int large) {
    constexpr int FRAMES = 40;
    constexpr int SMALL_BATCH = kestrel::KsDrawStackItem::RECORD_LENGTH;
    for (int frame = 0; frame < FRAMES; ++frame) {
        KsCamera& camera = *KsG::camera;
        camera.clearDrawStack();
        const int batches = 3 + frame % 5;
        for (int i = 0; i < batches; ++i) {
            auto& item = camera.getDrawStackItem(i % 2 ? a.get() : b.get(), false, 0);
            const int values = i == frame % batches ? large : SMALL_BATCH;
            for (int v = 0; v < values; ++v) item.push(v);
        }
    }
    KsG::camera->clearDrawStack();  // as the next frame's lock would
}

// Each state switch resets the cameras. The free draw-stack items are shared by every camera and
// outlive them; were they kept through the reset, a quiet state would keep the room the busy
// state before it grew, and over a long run every item would grow to the largest batch of any
// state played.
TEST_F(CameraFrontEndTest, AResetLetsTheFreeDrawStackItemsGoSoStatesDoNotAddUp) {
    const Ref<kestrel::KsGraphic> a = KsG::bitmap->create(4, 4, static_cast<int>(0xFFFF0000));
    const Ref<kestrel::KsGraphic> b = KsG::bitmap->create(4, 4, static_cast<int>(0xFF00FF00));
    constexpr int QUIET = 2 * kestrel::KsDrawStackItem::RECORD_LENGTH;
    constexpr int BUSY = 100 * kestrel::KsDrawStackItem::RECORD_LENGTH;
    const std::vector<int> states = {QUIET, BUSY, QUIET, BUSY, QUIET};
    std::vector<std::size_t> keptAfterFrames;
    for (std::size_t state = 0; state < states.size(); ++state) {
        drawFrames(a, b, states[state]);
        keptAfterFrames.push_back(KsCamera::drawStackStorageCapacity());
        cameras().reset();
        EXPECT_EQ(KsCamera::_storageHead, nullptr) << "state " << state;
        EXPECT_EQ(KsCamera::drawStackStorageCapacity(), 0u) << "state " << state;
    }
    // The frames grew the free items (the check sees something), a busy state more ...
    EXPECT_GT(keptAfterFrames[0], 0u);
    EXPECT_GT(keptAfterFrames[1], keptAfterFrames[0]);
    // ... and each state's frames leave the room of their own batches, whatever ran before.
    EXPECT_EQ(keptAfterFrames[2], keptAfterFrames[0]);
    EXPECT_EQ(keptAfterFrames[4], keptAfterFrames[0]);
    EXPECT_EQ(keptAfterFrames[3], keptAfterFrames[1]);
}

}  // namespace
