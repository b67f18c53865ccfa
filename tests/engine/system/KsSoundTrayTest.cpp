/*
 * Checks the sound tray in a debug game started in SetUp: how many volume bars it lights for a
 * given volume and mute state, and how, after showing, it holds still, slides up out of view and
 * leaves the volume and mute in the save slot. Both tests write the front end's volume and muted
 * fields directly before calling show, so the tray reads whatever those fields hold.
 */
#include <gtest/gtest.h>

#include "engine/core/DebugTestClasses.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/SoundFrontEnd.h"
#include "engine/services/KsSave.h"
#include "engine/system/KsSoundTray.h"
#include "platform/display/Bitmap.h"
#include "platform/runtime/Dynamic.h"
#include "platform/system/SharedObject.h"

namespace {

using kestrel::KsG;

class KsSoundTrayTest : public testsupport::DebugGameTest {
protected:
    void SetUp() override { start(); }
    kestrel::KsSoundTray& tray() { return *headless().game().soundTray; }
    int brightBars() {
        int bright = 0;
        // A bar counts as bright only at an alpha of exactly 1.0; any dimmer alpha counts as
        // unlit.
        for (const auto& bar : tray()._bars) bright += bar->get_alpha() == 1.0 ? 1 : 0;
        return bright;
    }
};

TEST_F(KsSoundTrayTest, BrightBarsShowTheVolumeInTenths) {
    struct Case {
        double volume;
        bool muted;
        int bright;
    };
    // Lit bars follow the volume in tenths: 0.05 still lights one bar while 0.04 lights none, and
    // a muted 0.8 lights none.
    const Case cases[] = {{0.5, false, 5}, {0.05, false, 1}, {0.04, false, 0},
                          {1.0, false, 10}, {0.8, true, 0}};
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

TEST_F(KsSoundTrayTest, StaysASecondThenSlidesOutAndStoresTheSettings) {
    // The slot lives in the test's temporary folder, never in the user's data.
    platform::SharedObject::setStorageRoot(::testing::TempDir() + "ks_sound_tray");
    KsG::save->bind("tray_test");
    KsG::sound->volume = 0.8;
    KsG::sound->muted = true;
    tray().show(true);
    tray().update(600);
    tray().update(600);
    EXPECT_EQ(tray().get_y(), 0) << "the display second is not over yet when it starts";
    // At most 20 frames of 16 ms, stopping as soon as the tray reports itself inactive.
    for (int frame = 0; frame < 20 && tray().active; ++frame) tray().update(16);
    EXPECT_FALSE(tray().active);
    EXPECT_FALSE(tray().get_visible());
    EXPECT_LE(tray().get_y(), -tray().get_height());
    EXPECT_TRUE(KsG::save->data.field("mute").toBool());
    EXPECT_DOUBLE_EQ(KsG::save->data.field("volume").toFloat(), 0.8);
    KsG::save->erase();
    platform::SharedObject::setStorageRoot("");
}

}  // namespace
