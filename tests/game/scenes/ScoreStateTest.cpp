// The score screen shows the battle's score and returns to the menu on the first click after
// the number has arrived, and only then.
#include <string>

#include "SceneFixture.h"
#include "engine/display/text/KsText.h"
#include "game/G.h"
#include "game/MenuState.h"
#include "game/ScoreState.h"

namespace scenetest {
namespace {

class ScoreStateTest : public SceneTest {
protected:
    // The text sprite of the state (the score is its only one).
    platform::Ref<kestrel::KsText> scoreText() {
        auto state = headless().state();
        for (int i = 0; i < state->members.length(); ++i) {
            if (auto text = state->members.get(i).as<kestrel::KsText>()) return text;
        }
        return nullptr;
    }
};

TEST_F(ScoreStateTest, ShowsTheScoreInDecimal) {
    const std::pair<int, std::string> cases[] = {{0, "0"}, {137, "137"}};
    for (const auto& [score, shown] : cases) {
        G::score = score;
        start(platform::ClassInfo::of<ScoreState>());
        auto text = scoreText();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->get_text(), shown);
    }
}

TEST_F(ScoreStateTest, ReturnsToTheMenuOnlyAfterTheScoreHasArrived) {
    G::score = 42;
    start(platform::ClassInfo::of<ScoreState>());
    run(3.2);
    click();
    ASSERT_TRUE(headless().state().as<ScoreState>());
    EXPECT_FALSE(headless().state().as<ScoreState>()->okChange);

    run(0.2);  // the number is in place at 3.35 s
    auto text = scoreText();
    EXPECT_NEAR(text->x, 350, 1e-6);
    EXPECT_NEAR(text->alpha, 1, 1e-6);
    EXPECT_TRUE(headless().state().as<ScoreState>()->okChange);

    click();
    EXPECT_TRUE(headless().state().as<MenuState>());
    EXPECT_EQ(G::score, 0);  // the menu starts a new round
}

TEST_F(ScoreStateTest, FTogglesFullScreenOnRelease) {
    start(platform::ClassInfo::of<ScoreState>());
    const bool before = kestrel::KsG::get_fullscreen();
    headless().backend().keyDown(70);
    run(0.05);
    headless().backend().keyUp(70);
    run(0.05);
    EXPECT_NE(kestrel::KsG::get_fullscreen(), before);
}

}  // namespace
}  // namespace scenetest
