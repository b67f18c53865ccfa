// The menu is a script with two clicks: each flag admits exactly one click, and the speech leads
// to the battle without any further input.
#include <string>

#include "SceneFixture.h"
#include "engine/core/KsSprite.h"
#include "engine/graphics/animation/KsAnimation.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "game/G.h"
#include "game/MenuState.h"
#include "game/PlayState.h"

namespace scenetest {
namespace {

class MenuStateTest : public SceneTest {
protected:
    MenuState& menu() {
        auto state = headless().state().as<MenuState>();
        EXPECT_TRUE(state);
        return *state;
    }
};

TEST_F(MenuStateTest, TwoClicksLeadThroughTheBriefingToTheSpeechAndTheBattle) {
    G::score = 77;
    start(platform::ClassInfo::of<MenuState>());
    EXPECT_EQ(G::score, 0);

    // Before the "start" prompt has appeared a click does nothing.
    run(7.5);
    click();
    EXPECT_FALSE(menu().okStart);
    EXPECT_EQ(playing("exploplane1"), 0);
    run(1.1);  // the prompt is in at about 8.45 s
    ASSERT_TRUE(menu().okStart);

    click();
    EXPECT_FALSE(menu().okStart);
    EXPECT_EQ(playing("exploplane1"), 1);
    // The title stops bobbing where it is, its scale included, and flies out.
    const double titleScale = menu().title->scale->x;
    // A second click while the title flies out changes nothing.
    click();
    EXPECT_FALSE(menu().okContinue);
    run(1.2);
    EXPECT_NEAR(menu().title->y, -400, 1e-6);
    EXPECT_DOUBLE_EQ(menu().title->scale->x, titleScale);

    run(2.3);  // the "continue" prompt is in
    ASSERT_TRUE(menu().okContinue);
    click();
    EXPECT_FALSE(menu().okContinue);

    // The briefing leaves in 1.55 s; the commander is in 1.8 s later and speaks 1 s after that.
    run(1.55 + 3.0);
    EXPECT_NEAR(menu().vardel->x, -50, 1e-6);
    EXPECT_EQ(playing("introSpeech"), 1);
    EXPECT_EQ(menu().vardel->animation->get_curAnim()->name, "talk");

    run(10.9);  // 13.9 s after the briefing left: still the menu
    ASSERT_TRUE(headless().state().as<MenuState>());
    run(0.3);
    EXPECT_TRUE(headless().state().as<PlayState>());
}

TEST_F(MenuStateTest, AMissingTrackDoesNotStopTheSequence) {
    start(platform::ClassInfo::of<MenuState>());
    kestrel::KsG::sound->music = nullptr;
    // Every step that touches the music, with no music at all.
    menu().setTitle1();
    menu().showVardel();
    run(3.0);
    EXPECT_EQ(playing("introSpeech"), 1);
}

// The console can destroy the running menu and make it exist again (`call state.destroy`, `set
// state.exists true`): its pictures are gone, and a click at the title or the briefing no longer
// flies them out. A restart shows the menu again.
TEST_F(MenuStateTest, ADestroyedMenuMadeToExistAgainTakesNoClicks) {
    for (const ScreenMoment& m : screenMoments()) {
        const std::string where = m.where;
        if (where != "menu, at the title" && where != "menu, at the briefing") continue;
        SCOPED_TRACE(where);
        testsupport::TestTweenClock::start();
        start(m.stateClass());
        ASSERT_NO_THROW(m.reach());
        ASSERT_TRUE(menu().okStart || menu().okContinue) << "a click would fly the pictures out";
        typeInConsole("call state.destroy");
        typeInConsole("set state.exists true");
        // Past the fly-out and the commander's coming in, which would make him speak.
        ASSERT_NO_THROW(click());
        ASSERT_NO_THROW(run(5));
        EXPECT_FALSE(menu().okStart || menu().okContinue);

        typeInConsole("resetState");
        ASSERT_NO_THROW(run(1.5));
        EXPECT_NE(menu().title->graphic, nullptr) << "the restarted menu has its pictures";
    }
}

TEST_F(MenuStateTest, FTogglesFullScreenOnRelease) {
    start(platform::ClassInfo::of<MenuState>());
    const bool before = kestrel::KsG::get_fullscreen();
    headless().backend().keyDown(70);
    run(0.05);
    EXPECT_EQ(kestrel::KsG::get_fullscreen(), before);
    headless().backend().keyUp(70);
    run(0.05);
    EXPECT_NE(kestrel::KsG::get_fullscreen(), before);
}

}  // namespace
}  // namespace scenetest
