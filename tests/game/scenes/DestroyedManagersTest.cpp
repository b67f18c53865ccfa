// Lines typed in the console that destroy the engine's own camera or input managers by name
// (`call KsG.camera.destroy`, ...) while the game reads them every frame: the full-screen key
// is checked by name, the mouse is read by the menu, the score screen and the battle's guns, and
// the pointer is placed in the world through the default camera. The program runs on at every
// moment of the game, and a restart brings the camera and the input back.
#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/input/KsBaseKeyList.h"
#include "engine/input/keyboard/KsKey.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/math/KsRandom.h"
#include "game/PlayState.h"

namespace scenetest {
namespace {

using kestrel::KsG;

class DestroyedManagersTest : public SceneTest {
protected:
    void TearDown() override {
        SceneTest::TearDown();
        PlayState::ref = nullptr;
    }

    // The title, the briefing and the score screen from the screens' moments, the battle early
    // and late, and the title again after a restart.
    std::vector<ScreenMoment> gameMoments() {
        const char* picked[] = {"menu, at the title", "menu, at the briefing",
                                "score, waiting for the click"};
        std::vector<ScreenMoment> moments;
        for (ScreenMoment& m : screenMoments()) {
            if (std::find_if(std::begin(picked), std::end(picked), [&](const char* where) {
                    return std::string(where) == m.where;
                }) != std::end(picked))
                moments.push_back(m);
        }
        auto battle = [] { return platform::ClassInfo::of<PlayState>(); };
        auto menu = [] { return platform::ClassInfo::of<MenuState>(); };
        moments.push_back({"battle, early", battle, [this] { run(2); }});
        moments.push_back({"battle, late", battle, [this] { run(30); }});
        moments.push_back({"menu, after a restart", menu, [this] {
                               run(1);
                               typeInConsole("resetState");
                               run(9);
                           }});
        return moments;
    }

    // Whether `work` ends without an error; the error is the test's failure.
    static bool runsOn(const std::function<void()>& work) {
        try {
            work();
            return true;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the program would end: " << error.what();
            return false;
        }
    }

    // A key pressed and the mouse moved and pressed reach the game's managers after a frame.
    void expectInputWorks() {
        auto& backend = headless().backend();
        backend.keyDown(kestrel::KsKey::A, 'a');
        backend.mouseMove(123, 45);
        backend.mouseDown(0);
        run(0.001);
        EXPECT_TRUE(KsG::keys->pressed->check(kestrel::KsKey::A)) << "the keyboard is back";
        EXPECT_TRUE(KsG::mouse->get_pressed()) << "the mouse's buttons are back";
        EXPECT_EQ(KsG::mouse->screenX, 123);
        EXPECT_EQ(KsG::mouse->y, 45) << "the pointer is placed through the camera again";
        backend.keyUp(kestrel::KsKey::A, 'a');
        backend.mouseUp(0);
        run(0.001);
    }
};

TEST_F(DestroyedManagersTest, GameRunsOnAfterItsCameraOrInputIsDestroyedAndARestartBringsThemBack) {
    const char* lines[] = {"call KsG.camera.destroy", "call KsG.keys.destroy",
                           "call KsG.inputs.destroy", "call KsG.mouse.destroy"};
    for (const ScreenMoment& m : gameMoments()) {
        for (const char* line : lines) {
            SCOPED_TRACE(std::string(m.where) + ": " + line);
            testsupport::TestTweenClock::start();
            start(m.stateClass());
            KsG::random->set_initialSeed(20261216);
            ASSERT_NO_THROW(m.reach());
            typeInConsole(line);
            // The readers run every frame; a click and a key press go through them too.
            const bool ranOn = runsOn([this] {
                headless().backend().keyDown(kestrel::KsKey::A, 'a');
                click();
                headless().backend().keyUp(kestrel::KsKey::A, 'a');
                run(2);
            });
            if (!ranOn) continue;

            typeInConsole("resetState");
            if (!runsOn([this] { run(0.5); })) continue;
            EXPECT_TRUE(KsG::camera->exists && KsG::camera->scroll)
                << "the restarted state has a camera";
            if (!runsOn([this] { expectInputWorks(); })) continue;
        }
    }
}

}  // namespace
}  // namespace scenetest
