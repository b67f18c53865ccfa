#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "engine/system/KsSound.h"
#include "game/MenuState.h"
#include "game/ScoreState.h"
#include "platform/display/text/TextField.h"
#include "platform/media/Sound.h"
#include "platform/tween/TweenService.h"
#include "support/ProgramGameFixture.h"
#include "support/TestTweenClock.h"

namespace scenetest {

// A moment in the script of the menu or the score screen, where a test acts.
struct ScreenMoment {
    const char* where;
    const platform::ClassInfo* (*stateClass)();
    // Brings the screen, just started, to the moment.
    std::function<void()> reach;
};

// A headless game with every game class registered, the program's asset catalogue and a tween
// clock the test drives together with the game's clock.
class SceneTest : public testsupport::ProgramGameTest {
protected:
    static constexpr int FRAME_MS = 17;

    void SetUp() override { testsupport::TestTweenClock::start(); }

    void TearDown() override {
        platform::TweenService::reset();
        testsupport::ProgramGameTest::TearDown();
    }

    // Runs the tween service and the game loop side by side for `seconds`.
    void run(double seconds) {
        const int frames = static_cast<int>(std::ceil(seconds * 1000 / FRAME_MS));
        for (int i = 0; i < frames; ++i) {
            testsupport::TestTweenClock::advance(FRAME_MS);
            headless().frameAfter(FRAME_MS);
        }
    }

    // Advances only the tween service (objects outside the running state).
    static void runTweens(double seconds) {
        const int frames = static_cast<int>(std::ceil(seconds * 1000 / FRAME_MS));
        for (int i = 0; i < frames; ++i) testsupport::TestTweenClock::advance(FRAME_MS);
    }

    // A line typed in the debugger's console and entered.
    static void typeInConsole(const std::string& line) {
        kestrel::Console& console = *kestrel::KsG::game->debugger->console;
        console._input->set_text(line);
        console.processCommand();
    }

    // A left click as the platform delivers it: down, one frame, up.
    void click() {
        headless().backend().mouseDown(0);
        run(0.001);
        headless().backend().mouseUp(0);
        run(0.001);
    }

    // The moments of both screens' scripts, from their start to where they wait for a click. The
    // menu's "start" prompt is in at about 8.45 s, the "continue" prompt 3.5 s after the first
    // click, and the speech starts 1.55 s after the second.
    std::vector<ScreenMoment> screenMoments() {
        auto menu = [] { return platform::ClassInfo::of<MenuState>(); };
        auto score = [] { return platform::ClassInfo::of<ScoreState>(); };
        return {
            {"menu, during the credits", menu, [this] { run(1.5); }},
            {"menu, at the title", menu, [this] { run(9); }},
            {"menu, as the title flies out", menu,
             [this] {
                 run(9);
                 click();
                 run(0.8);
             }},
            {"menu, at the briefing", menu,
             [this] {
                 run(9);
                 click();
                 run(3.5);
             }},
            {"menu, during the speech", menu,
             [this] {
                 run(9);
                 click();
                 run(3.5);
                 click();
                 run(5);
             }},
            {"score, before the commander speaks", score, [this] { run(1); }},
            {"score, as the score arrives", score, [this] { run(4); }},
            {"score, waiting for the click", score, [this] { run(7); }},
        };
    }

    // How many sounds of the sound front end are playing the sound `id`.
    static int playing(const std::string& id) {
        auto sound = kestrel::KsG::sound->cache(id);
        int count = 0;
        auto& list = *kestrel::KsG::sound->list;
        for (int i = 0; i < list.length; ++i) {
            auto member = list.member(i);
            if (member && member->exists && member->_sound == sound && member->get_playing())
                ++count;
        }
        return count;
    }

    static bool contains(kestrel::KsGroup& group, const platform::Ref<kestrel::KsBasic>& object) {
        for (int i = 0; i < group.members.length(); ++i) {
            if (group.members.get(i) == object) return true;
        }
        return false;
    }
};

}  // namespace scenetest
