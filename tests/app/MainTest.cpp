#include <optional>

#include <gtest/gtest.h>

#include "app/ApplicationMain.h"
#include "app/Main.h"
#include "app/ProjectClass.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/KsState.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "game/G.h"
#include "game/MenuState.h"
#include "platform/backend/Application.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/Stage.h"
#include "support/HeadlessWorld.h"
#include "support/ProgramBoot.h"

namespace {

using platform::Application;

// The display root on a headless stage of the given size, built the way the program builds it.
class MainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::bootProgramForTests(); }
    void open(int width, int height) {
        _world.emplace();
        // A white window: the program's own start must make the stage's background black.
        ASSERT_TRUE(_world->openStage(width, height, 61, 0xFFFFFF));
        G::ratio = 0;
        Main::main();
    }
    void TearDown() override { _world.reset(); }
    void keyUp(int code) {
        auto event = platform::make<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_UP, true,
                                                             false, 0, code);
        Application::stage()->dispatchEvent(event);
    }

private:
    std::optional<testsupport::HeadlessWorld> _world;
};

TEST_F(MainTest, TheGameIsCreatedWithTheMenuWhenMainIsAdded) {
    open(1024, 768);
    EXPECT_DOUBLE_EQ(G::ratio, 1.5);
    ASSERT_TRUE(kestrel::KsG::game);
    EXPECT_TRUE(dynamic_cast<ProjectClass*>(kestrel::KsG::game.get()));
    // The game's create has run inside Main's set-up: the first state exists already.
    ASSERT_TRUE(kestrel::KsG::game->_state);
    EXPECT_TRUE(kestrel::KsG::game->_state.as<MenuState>());
    EXPECT_TRUE(kestrel::KsG::sound);
    EXPECT_EQ(Application::stage()->get_opaqueBackground(), 0);
}

TEST_F(MainTest, ReleasingEscapeEndsTheProgramAndOtherKeysDoNot) {
    open(680, 512);
    EXPECT_DOUBLE_EQ(G::ratio, 1.0);
    keyUp(65);
    EXPECT_FALSE(Application::stage()->quitWasRequested());
    keyUp(Main::ESCAPE);
    EXPECT_TRUE(Application::stage()->quitWasRequested());
}

}  // namespace
