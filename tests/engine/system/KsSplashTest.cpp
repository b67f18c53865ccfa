/*
 * Drives the splash state frame by frame in a headless game, with a test sound library registered
 * as "default" so the sound the splash asks for can be seen. The tests check that the splash
 * changes the global settings (camera background, auto pause, fixed timestep, keys) while it runs,
 * adds five logo pieces at set times and colours, and fades logo and name together. They then
 * check that it switches to KsSplash::nextState and restores those settings. TearDown resets
 * nextState and the globals so one test's splash does not carry into the next.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsState.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/system/KsSound.h"
#include "engine/system/KsSplash.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/GraphicsCommand.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/list/Stage.h"
#include "platform/display/text/TextField.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/system/Assets.h"
#include "SoundTestSupport.h"
#include "support/HeadlessGameFixture.h"

namespace {

using kestrel::KsG;
using kestrel::KsSplash;
using platform::ClassInfo;

// An empty state, registered under a class name in SetUp, for the splash to hand over to.
class AfterSplash : public kestrel::KsState {};

class KsSplashTest : public testsupport::HeadlessGameTest {
protected:
    static constexpr int FRAME_MS = 10;

    void SetUp() override {
        // The function static keeps the registration across tests, so AfterSplash is defined only
        // once per run.
        static bool registered = false;
        if (!registered)
            ClassInfo::define<AfterSplash>("test.system.AfterSplash").parent<kestrel::KsState>();
        registered = true;
        library = platform::make<soundtest::SoundLibrary>();
        platform::Assets::registerLibrary("default", library);
    }
    void TearDown() override {
        KsSplash::nextState = nullptr;
        KsG::autoPause = true;
        KsG::fixedTimestep = true;
        testsupport::HeadlessGameTest::TearDown();
        platform::Assets::reset();
    }
    testsupport::HeadlessGame& startSplash(const ClassInfo* next) {
        KsSplash::nextState = next;
        return start(ClassInfo::of<KsSplash>());
    }
    KsSplash& splash() { return *headless().state().as<KsSplash>(); }
    std::vector<unsigned> pieceColors() {
        std::vector<unsigned> colors;
        for (const auto& command : splash()._gfx->commands())
            colors.push_back(command.fill.argb & 0xFFFFFFu);
        return colors;
    }
    // Runs frames until the splash has shown `pieces` pieces; the engine seconds it took.
    double runUntilPieces(int pieces, double& clock) {
        // The 5-second limit on the accumulated clock ends the loop if the splash never reaches
        // the wanted piece count.
        while (splash()._curPart < pieces && clock < 5) {
            headless().frameAfter(FRAME_MS);
            // The clock counts engine seconds: each 10 ms frame adds 0.01.
            clock += FRAME_MS / 1000.0;
        }
        return clock;
    }

    platform::Ref<soundtest::SoundLibrary> library;
};

TEST_F(KsSplashTest, BuildsTheLogoPieceByPieceOnTime) {
    testsupport::HeadlessGame& h = startSplash(ClassInfo::of<AfterSplash>());
    ASSERT_TRUE(h.state().as<KsSplash>());
    EXPECT_EQ(KsG::cameras->get_bgColor(), static_cast<int>(0xFF000000));
    EXPECT_FALSE(KsG::autoPause);
    EXPECT_FALSE(KsG::fixedTimestep);
    EXPECT_FALSE(KsG::keys->enabled);
    ASSERT_FALSE(library->asked.empty());
    EXPECT_EQ(library->asked.back(), "assets/sounds/kestrel.ogg");

    // Earliest time in seconds at which each of the five pieces appears, paired by index with its
    // colour below.
    const double times[] = {0.041, 0.184, 0.334, 0.495, 0.636};
    const unsigned colors[] = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
    double clock = 0;
    for (int piece = 0; piece < 5; ++piece) {
        SCOPED_TRACE(piece);
        runUntilPieces(piece + 1, clock);
        // Never early; the timer manager may leave a timer that it moved during a pass to
        // the next step.
        EXPECT_GE(clock, times[piece]);
        // Allows up to two frames, 0.02 s, of lateness per piece.
        EXPECT_LE(clock, times[piece] + 2 * FRAME_MS / 1000.0);
        EXPECT_EQ(splash()._curPart, piece + 1);
        EXPECT_EQ(static_cast<unsigned>(splash()._text->get_textColor()), colors[piece]);
        std::vector<unsigned> shown(colors, colors + piece + 1);
        EXPECT_EQ(pieceColors(), shown);
    }
}

TEST_F(KsSplashTest, FadesOutTogetherAndHandsOverToTheNextState) {
    testsupport::HeadlessGame& h = startSplash(ClassInfo::of<AfterSplash>());
    int started = 0;
    KsG::signals->gameStarted->add([&] { ++started; });
    const int earlierBackground = splash()._cachedBgColor;
    platform::Ref<platform::Sprite> logo = splash()._sprite;
    platform::Ref<platform::TextField> name = splash()._text;
    double clock = 0;
    runUntilPieces(5, clock);
    // 150 frames of 10 ms add 1.5 s after the fifth piece.
    for (int i = 0; i < 150; ++i) h.frameAfter(FRAME_MS);  // half of the fade
    // quadOut at one half: 1 - 0.75 of the alpha is left.
    EXPECT_NEAR(logo->get_alpha(), 0.25, 0.02);
    EXPECT_DOUBLE_EQ(name->get_alpha(), logo->get_alpha());
    EXPECT_TRUE(h.state().as<KsSplash>());

    // Up to 160 frames of 20 ms, stopping once the state is no longer the splash.
    for (int i = 0; i < 160 && h.state().as<KsSplash>(); ++i) h.frameAfter(20);
    ASSERT_TRUE(h.state().as<AfterSplash>());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(KsG::cameras->get_bgColor(), earlierBackground);
    EXPECT_TRUE(KsG::autoPause);
    EXPECT_TRUE(KsG::fixedTimestep);
    EXPECT_TRUE(KsG::keys->enabled);
    // The refs taken before the handover keep the logo and name alive; by now they must have been
    // taken off the display list.
    EXPECT_FALSE(logo->get_parent());
    EXPECT_FALSE(name->get_parent());
}

TEST_F(KsSplashTest, WithoutANextStateTheSplashStaysAndRestoresTheSettings) {
    testsupport::HeadlessGame& h = startSplash(nullptr);
    // 400 frames of 10 ms give 4 s, well past every piece time, yet with a null next state the
    // state stays the splash.
    for (int i = 0; i < 400; ++i) h.frameAfter(FRAME_MS);
    EXPECT_TRUE(h.state().as<KsSplash>());
    EXPECT_TRUE(KsG::autoPause);
    EXPECT_TRUE(KsG::keys->enabled);
}

TEST_F(KsSplashTest, ResizingRecentresTheLogoAndTheName) {
    testsupport::HeadlessGame& h = startSplash(ClassInfo::of<AfterSplash>());
    h.backend().resizeWindow(1000, 600);
    h.frameAfter(FRAME_MS);
    const double scaleY = h.game().get_scaleY();
    EXPECT_DOUBLE_EQ(splash()._sprite->get_x(), 500);
    // The logo sits 20 scaled units above the window's vertical centre, 300 - 20 * scaleY for a
    // 600-high window, and the name sits 80 scaled units below the logo.
    EXPECT_DOUBLE_EQ(splash()._sprite->get_y(), 300 - 20 * scaleY);
    EXPECT_DOUBLE_EQ(splash()._text->get_y(), splash()._sprite->get_y() + 80 * scaleY);
    // The name's field spans the whole window width in game units: 1000 divided by the horizontal
    // scale.
    EXPECT_DOUBLE_EQ(splash()._text->get_width(), 1000 / h.game().get_scaleX());
}

}  // namespace
