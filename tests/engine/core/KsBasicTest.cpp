/*
 * Tests `KsBasic`'s starting flags, its `toString` text, and the order in which `kill` and
 * `revive` call the virtual setters. It also tests what `destroy` clears and how the static
 * `activeCount` and `visibleCount` counters grow. The camera tests use a fixture that swaps
 * `KsCamera::defaultCameras` for a list of two cameras and restores the saved list afterwards, so
 * the fallback to the default list can be checked against known objects.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsBasic.h"
#include "engine/core/KsCamera.h"

namespace {

using kestrel::KsBasic;
using kestrel::KsCamera;
using kestrel::KsCameraList;
using platform::Ref;

// Records the order in which kill and revive reach the virtual setters.
class RecordingBasic : public KsBasic {
public:
    // Setter calls in the order they arrived, as "alive"/"dead" and "exists"/"gone".
    std::vector<std::string> calls;
    // Records the call, then forwards to the base setter so the flag still changes and the base
    // result is returned.
    bool set_alive(bool value) override {
        calls.push_back(value ? "alive" : "dead");
        return KsBasic::set_alive(value);
    }
    bool set_exists(bool value) override {
        calls.push_back(value ? "exists" : "gone");
        return KsBasic::set_exists(value);
    }
};

TEST(KsBasic, StartsAliveVisibleActiveWithNoKindAndNoId) {
    auto basic = platform::make<KsBasic>();
    EXPECT_EQ(basic->ID, -1);
    EXPECT_EQ(basic->kestrelType, kestrel::KsType::NONE);
    EXPECT_TRUE(basic->exists && basic->alive && basic->active && basic->visible);
    EXPECT_EQ(basic->toString(), "(active: true | visible: true | alive: true | exists: true)");
}

TEST(KsBasic, KillAndReviveGoThroughTheSettersAliveFirst) {
    auto basic = platform::make<RecordingBasic>();
    basic->kill();
    basic->revive();
    // Both `kill` and `revive` set `alive` before `exists`, so the recorded order is dead, gone,
    // alive, exists.
    EXPECT_EQ(basic->calls, (std::vector<std::string>{"dead", "gone", "alive", "exists"}));
}

// `visible` is set false first so the test can see that `destroy` leaves it alone while clearing
// `exists` and the camera list.
TEST(KsBasic, DestroyClearsExistsAndCamerasOnly) {
    auto basic = platform::make<KsBasic>();
    basic->set_visible(false);
    basic->set_cameras(std::make_shared<KsCameraList>());
    basic->destroy();
    EXPECT_FALSE(basic->exists);
    EXPECT_EQ(basic->_cameras, nullptr);
    EXPECT_TRUE(basic->alive);
    EXPECT_TRUE(basic->active);
    EXPECT_FALSE(basic->visible);
}

TEST(KsBasic, UpdateAndDrawCountThemselvesWhateverTheElapsedTime) {
    // The counters are static and shared by every instance, so they are zeroed before counting.
    KsBasic::activeCount = 0;
    KsBasic::visibleCount = 0;
    auto basic = platform::make<KsBasic>();
    basic->update(0.016);
    basic->update(5.0);
    basic->draw();
    // Each `update` adds one to `activeCount`, whether the elapsed time is 0.016 or 5 seconds; the
    // single `draw` adds one to `visibleCount`.
    EXPECT_EQ(KsBasic::activeCount, 2);
    EXPECT_EQ(KsBasic::visibleCount, 1);
}

class KsBasicCameras : public ::testing::Test {
protected:
    // Keeps the original default list so `TearDown` can put it back for the tests that follow.
    void SetUp() override {
        saved = KsCamera::defaultCameras;
        first = platform::make<KsCamera>(0, 0, 10, 10, 1);
        second = platform::make<KsCamera>(0, 0, 10, 10, 1);
        KsCamera::defaultCameras = std::make_shared<KsCameraList>(KsCameraList{first, second});
    }
    void TearDown() override { KsCamera::defaultCameras = saved; }

    kestrel::KsCameraListRef saved;
    Ref<KsCamera> first, second;
};

// An own list that is present but empty makes `get_camera` fall back to the first camera of the
// default list.
TEST_F(KsBasicCameras, AnEmptyOwnListFallsBackToTheFirstDefaultCamera) {
    auto basic = platform::make<KsBasic>();
    basic->set_cameras(std::make_shared<KsCameraList>());
    EXPECT_EQ(basic->get_camera(), first);

    // `set_camera` makes the object's own list hold just that one camera.
    basic->set_camera(second);
    ASSERT_EQ(basic->_cameras->size(), 1u);
    EXPECT_EQ(basic->get_camera(), second);
}

TEST_F(KsBasicCameras, NoOwnListMeansTheSharedDefaultListItself) {
    auto basic = platform::make<KsBasic>();
    basic->set_camera(second);
    // After `set_camera` the object has its own list, a different object from the shared one;
    // `set_cameras(nullptr)` then hands back the shared default list itself.
    EXPECT_NE(basic->get_cameras(), KsCamera::defaultCameras);
    basic->set_cameras(nullptr);
    EXPECT_EQ(basic->get_cameras(), KsCamera::defaultCameras);
}

}  // namespace
