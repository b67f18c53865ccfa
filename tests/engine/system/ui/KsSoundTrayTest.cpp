/*
 * Tests the sound tray in a headless game: lit bars per volume, the beep and the restarted display
 * second on each show, and the slide-out speed. It also covers storing volume and mute in a bound
 * save slot, leaving an unbound slot empty, and centring on resize. Each test starts the game in
 * SetUp, and TearDown resets the asset libraries some tests register. slideOut drives update until
 * the tray goes inactive, capped at 1000 frames. playingSounds counts the playing members of the
 * front end's list.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/services/util/KsSave.h"
#include "engine/system/KsSound.h"
#include "engine/system/ui/KsSoundTray.h"
#include "platform/display/list/Bitmap.h"
#include "platform/runtime/Dynamic.h"
#include "platform/system/Assets.h"
#include "platform/system/SharedObject.h"
#include "../SoundTestSupport.h"
#include "support/HeadlessGameFixture.h"
#include "support/TemporaryFolder.h"

namespace {

using kestrel::KsG;

class KsSoundTrayTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        platform::Assets::reset();
        testsupport::HeadlessGameTest::TearDown();
    }
    kestrel::KsSoundTray& tray() { return *headless().game().soundTray; }
    int brightBars() {
        int bright = 0;
        // Only an alpha of exactly 1.0 counts as bright.
        for (const auto& bar : tray()._bars) bright += bar->get_alpha() == 1.0 ? 1 : 0;
        return bright;
    }
    static int playingSounds() {
        int playing = 0;
        // Null members are skipped; only members currently playing are counted.
        for (int i = 0; i < KsG::sound->list->length; ++i) {
            auto s = KsG::sound->list->member(i);
            playing += s && s->get_playing() ? 1 : 0;
        }
        return playing;
    }
    // Runs the tray's frames until it has hidden; the number of frames it took.
    int slideOut(double frameMs) {
        int frames = 0;
        // The 1000-frame cap ends the loop if the tray never goes inactive.
        while (tray().active && frames < 1000) {
            tray().update(frameMs);
            ++frames;
        }
        return frames;
    }
};

TEST_F(KsSoundTrayTest, BrightBarsShowTheVolumeInTenths) {
    struct Case {
        double volume;
        bool muted;
        int bright;
    };
    const Case cases[] = {{0.5, false, 5},  {0.05, false, 1}, {0.04, false, 0},
                          {1.0, false, 10}, {0.8, true, 0},   {0.0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        KsG::sound->volume = c.volume;
        KsG::sound->muted = c.muted;
        tray().show(true);
        EXPECT_EQ(brightBars(), c.bright);
        EXPECT_TRUE(tray().active);
        EXPECT_TRUE(tray().get_visible());
    }
}

TEST_F(KsSoundTrayTest, EveryShowBeepsAndGivesAFullSecondAgain) {
    auto library = platform::make<soundtest::SoundLibrary>();
    platform::Assets::registerLibrary("default", library);
    tray().show();
    tray().update(700);
    tray().show();
    // Each show started a beep, so two sounds play at once, and the library was asked for the beep
    // by its identifier.
    EXPECT_EQ(playingSounds(), 2);
    ASSERT_FALSE(library->asked.empty());
    EXPECT_EQ(library->asked.front(), "assets/sounds/beep.ogg");
    tray().update(700);
    // 700 + 700 ms is past a second from the first show, but the tray still sits at 0 because the
    // second show restarted the count.
    EXPECT_EQ(tray().get_y(), 0) << "the second show restarted the display second";
    tray().update(400);
    EXPECT_TRUE(tray().active);
    // Even 1100 ms after the second show the tray has not moved; only the next 16 ms frame starts
    // the slide.
    EXPECT_EQ(tray().get_y(), 0);
    tray().update(16);
    EXPECT_LT(tray().get_y(), 0);
}

TEST_F(KsSoundTrayTest, WithoutTheBeepTheTrayShowsSilently) {
    // A plain AssetLibrary is registered, so no beep can be found, and show must not add a sound
    // object.
    platform::Assets::registerLibrary("default", platform::make<platform::AssetLibrary>());
    const int before = KsG::sound->list->length;
    tray().show();
    EXPECT_EQ(KsG::sound->list->length, before) << "no sound object for a null beep";
    EXPECT_TRUE(tray().get_visible());
    EXPECT_TRUE(tray().active);
}

TEST_F(KsSoundTrayTest, SlidesUpAtTwiceTheGameHeightPerSecond) {
    tray().show(true);
    tray().update(1000);
    EXPECT_EQ(tray().get_y(), 0);
    tray().update(16);
    // One 16 ms frame moves the tray up by 0.016 * KsG::height * 2.
    EXPECT_NEAR(tray().get_y(), -16.0 / 1000 * KsG::height * 2, 1e-9);
    // The rest of the way: the tray's stage height at 1024 pixels per second.
    const double height = tray().get_height();
    const int frames = 1 + slideOut(16);
    // The frame count is the tray's height divided by the step per frame, rounded up; the added 1
    // counts the frame already run above.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(height / (16.0 / 1000 * KsG::height * 2))));
    EXPECT_FALSE(tray().get_visible());
}

TEST_F(KsSoundTrayTest, StaysASecondThenSlidesOutAndStoresTheSettings) {
    // The slot lives in a fresh temporary folder, never in the user's data.
    testsupport::TemporaryFolder scratch("ks_sound_tray");
    ASSERT_FALSE(scratch.path().empty());
    platform::SharedObject::setStorageRoot(scratch.path().string());
    KsG::save->bind("tray_test");
    KsG::sound->volume = 0.8;
    KsG::sound->muted = true;
    tray().show(true);
    tray().update(600);
    tray().update(600);
    // Two 600 ms updates pass the end of the second without moving the tray.
    EXPECT_EQ(tray().get_y(), 0) << "the display second is not over yet when it starts";
    slideOut(16);
    EXPECT_FALSE(tray().get_visible());
    EXPECT_LE(tray().get_y(), -tray().get_height());
    // Read back from the file, through a new slot object.
    platform::SharedObject::setStorageRoot(scratch.path().string());
    KsG::save->bind("tray_test");
    EXPECT_TRUE(KsG::save->data.field("mute").toBool());
    EXPECT_DOUBLE_EQ(KsG::save->data.field("volume").toFloat(), 0.8);
    // Erasing the slot and clearing the root leave no stored slot for other tests.
    KsG::save->erase();
    platform::SharedObject::setStorageRoot("");
}

TEST_F(KsSoundTrayTest, AnUnboundSlotIsLeftAloneAndTheTrayStillHides) {
    // A new KsSave that is never bound, so it has no data to write into.
    KsG::save = platform::make<kestrel::KsSave>();
    tray().show(true);
    tray().update(1000);
    slideOut(16);
    EXPECT_FALSE(tray().active);
    // The slot's data stays null: nothing was written to the unbound slot.
    EXPECT_TRUE(KsG::save->data.isNull());
}

TEST_F(KsSoundTrayTest, ResizingCentresTheTrayOnTheStage) {
    tray().show(true);
    // A y set by hand, to show that resizing moves only x.
    tray().set_y(-7);
    for (int width : {1000, 681}) {
        SCOPED_TRACE(width);
        headless().backend().resizeWindow(width, 600);
        headless().frames(1);
        // Centred on the stage with a tray width of 160, then shifted back by the game's own x to
        // land in stage coordinates: for 1000 wide, (1000 - 160) / 2 = 420, minus the game's x.
        EXPECT_DOUBLE_EQ(tray().get_x(), (width - 160) * 0.5 - headless().game().get_x());
        EXPECT_EQ(tray().get_y(), -7);
    }
}

}  // namespace
