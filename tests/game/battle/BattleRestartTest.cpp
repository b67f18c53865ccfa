#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/debug/Console.h"
#include "engine/debug/KsDebugger.h"
#include "engine/debug/VCR.h"
#include "engine/debug/ui/KsSystemButton.h"
#include "game/Boat.h"
#include "game/BulletManager.h"
#include "game/Plane.h"
#include "game/Sub.h"
#include "platform/display/text/TextField.h"

namespace battletest {
namespace {

using platform::Ref;

// The ways a user restarts the battle: the debugger's restart button, or a line typed in the
// console.
enum class RestartPath { Button, ResetCommand, SwitchCommand };

std::string describe(RestartPath path) {
    switch (path) {
        case RestartPath::Button: return "the restart button";
        case RestartPath::ResetCommand: return "resetState";
        case RestartPath::SwitchCommand: return "switchState PlayState";
    }
    return "";
}

// A battle played hard, with scripted input and enemies struck down on purpose, and restarted
// while the effects of the old battle are still under way.
class BattleRestartTest : public BattleTest {
protected:
    // Only one update in this many draws its frame: the updates are what start and end the
    // battle's objects, and drawing every frame would make the test several times longer.
    static constexpr int DRAW_EVERY = 8;

    // `seconds` of play: the tween service and one game update per step, with the input script.
    void play(double seconds) {
        const int steps = static_cast<int>(seconds * 1000 / FRAME_MS);
        for (int i = 0; i < steps; ++i) {
            scriptInput();
            TweenClock::advance(FRAME_MS);
            if (++_tick % DRAW_EVERY == 0) {
                headless().frameAfter(FRAME_MS + 1);
                noteWhatIsGoingOn();
            } else {
                kestrel::KsG::game->step();
            }
        }
    }

    // The pointer sweeps over the sea (the guns follow it and fire whenever the left button is
    // up), a left click every 0.7 s fires the cannons, and the right button is held for a
    // second of every three to launch torpedoes.
    void scriptInput() {
        auto& backend = headless().backend();
        const int sweep = _tick % 240;
        backend.mouseMove(40 + 2.5 * sweep, 180 + (_tick % 97) * 2.5);
        const int click = _tick % 44;
        if (click == 0) backend.mouseDown(0);
        if (click == 2) backend.mouseUp(0);
        const int torpedoes = _tick % 180;
        if (torpedoes == 100) backend.mouseDown(2);
        if (torpedoes == 160) backend.mouseUp(2);
    }

    // Fills the sea and the sky at the battle's busiest pace.
    static void callInEnemies() {
        PlayState* battle = PlayState::current();
        ASSERT_NE(battle, nullptr);
        battle->period = 3;
        for (int i = 0; i < 3; ++i) {
            battle->goPlane(false);
            battle->goBoat(false);
        }
        battle->goSub(false);
        battle->goSub(false);
    }

    // Every boat sinks (its shards, debris, delayed splash and spray), every submarine blows
    // up and a few planes fall (shards, and now and then a falling wreck).
    static void strikeEverything() {
        PlayState* battle = PlayState::current();
        ASSERT_NE(battle, nullptr);
        std::vector<Ref<Boat>> boats;
        for (const auto& layer : battle->zGroups) {
            for (int i = 0; i < layer->members.length(); ++i) {
                auto boat = layer->members.get(i).as<Boat>();
                if (boat && boat->exists) boats.push_back(boat);
            }
        }
        for (const auto& boat : boats) boat->end();
        for (auto sub : membersOf<Sub>(*battle->subGroup)) sub->explode();
        auto planes = membersOf<Plane>(*battle->planeGroup);
        for (std::size_t i = 0; i < planes.size() && i < 4; ++i) {
            // The last hit point taken by a gun's bullet.
            planes[i]->pv = 1;
            planes[i]->collideBulletDCA(planes[i], platform::create<kestrel::KsSprite>());
        }
    }

    template <typename Unit>
    static std::vector<Ref<Unit>> membersOf(const kestrel::KsGroup& group) {
        std::vector<Ref<Unit>> units;
        for (int i = 0; i < group.members.length(); ++i) {
            auto unit = group.members.get(i).as<Unit>();
            if (unit && unit->exists) units.push_back(unit);
        }
        return units;
    }

    void restart(RestartPath path) {
        auto& debugger = *kestrel::KsG::game->debugger;
        if (path == RestartPath::Button) {
            debugger.vcr->restartBtn->onMouseDown(nullptr);
            debugger.vcr->restartBtn->onMouseUp(nullptr);
            return;
        }
        typeInConsole(path == RestartPath::ResetCommand ? "resetState" : "switchState PlayState");
    }

    static void typeInConsole(const std::string& line) {
        kestrel::Console& console = *kestrel::KsG::game->debugger->console;
        console._input->set_text(line);
        console.processCommand();
    }

    // What the battle has shown so far: the test is worth only as much as the play is busy.
    struct Seen {
        bool guns = false, cannons = false, torpedoes = false, shards = false, splashes = false;
    };

    void noteWhatIsGoingOn() {
        PlayState* battle = PlayState::current();
        if (!battle || !battle->bulletManager) return;
        const BulletManager& shots = *battle->bulletManager;
        _seen.guns |= anyExists(*shots.bulletDCA);
        _seen.cannons |= anyExists(*shots.bulletCannon);
        _seen.torpedoes |= anyExists(*shots.bulletTorpedo);
        _seen.shards |= anyExists(*battle->haloGroup);
        _seen.splashes |= anyExists(*battle->splashGroup);
    }

    template <typename Group>
    static bool anyExists(const Group& group) {
        for (int i = 0; i < group.members.length(); ++i) {
            auto member = group.members.get(i);
            if (member && member->exists) return true;
        }
        return false;
    }

    int _tick = 0;
    Seen _seen;
};

// The moments after a volley of hits at which the battle is restarted: before the shards show,
// before they turn white, before the sunk boats' splashes, while the spray flies, and as the
// splashes end and hand their spray back.
const double RESTART_MOMENTS[] = {0.05, 0.15, 0.3, 2.0, 7.9};

TEST_F(BattleRestartTest, BattleRestartedInTheThickOfItPlaysOn) {
    const RestartPath paths[] = {RestartPath::Button, RestartPath::ResetCommand,
                                 RestartPath::SwitchCommand};
    int round = 0;
    for (double moment : RESTART_MOMENTS) {
        const RestartPath path = paths[round++ % 3];
        SCOPED_TRACE(describe(path) + " " + std::to_string(moment) + " s after the hits");
        Ref<PlayState> before(PlayState::current());
        ASSERT_TRUE(before);

        callInEnemies();
        ASSERT_NO_THROW(play(1.5));
        strikeEverything();
        ASSERT_NO_THROW(play(moment));

        restart(path);
        ASSERT_NO_THROW(play(0.1));
        ASSERT_NE(PlayState::current(), nullptr);
        EXPECT_NE(PlayState::current(), before.get()) << "a fresh battle replaced the old one";
        EXPECT_EQ(currentStateName(), "PlayState");

        // The fresh battle fights on: what the old one started must not reach into it, into
        // its pooled effects, or into the old battle's destroyed objects.
        ASSERT_NO_THROW(play(9));
        callInEnemies();
        ASSERT_NO_THROW(play(1.5));
        strikeEverything();
        ASSERT_NO_THROW(play(10));
        EXPECT_EQ(currentStateName(), "PlayState");
    }
    EXPECT_TRUE(_seen.guns && _seen.cannons && _seen.torpedoes && _seen.shards && _seen.splashes)
        << _seen.guns << _seen.cannons << _seen.torpedoes << _seen.shards << _seen.splashes;
}

// The battle destroyed from the console at the same moments: the program goes on, and nothing
// the battle started (its shards turning white and shrinking, its splashes, its spawners and
// timeline) reaches into its destroyed objects.
TEST_F(BattleRestartTest, BattleDestroyedFromTheConsoleInTheThickOfItLeavesTheProgramRunning) {
    for (double moment : RESTART_MOMENTS) {
        SCOPED_TRACE("call state.destroy " + std::to_string(moment) + " s after the hits");
        startBattle();
        callInEnemies();
        ASSERT_NO_THROW(play(1.5));
        strikeEverything();
        ASSERT_NO_THROW(play(moment));

        typeInConsole("call state.destroy");
        EXPECT_EQ(PlayState::current(), nullptr);
        ASSERT_NO_THROW(play(5));
        EXPECT_EQ(currentStateName(), "PlayState");
        EXPECT_EQ(PlayState::current(), nullptr) << "the destroyed battle stays as it is";
    }
    EXPECT_TRUE(_seen.shards && _seen.splashes) << _seen.shards << _seen.splashes;
}

// The bitmap cache emptied from the console at the same moments (`call KsG.reset`, `call
// KsG.bitmap.clearCache`; the console's history keeps such a line for later sessions): the
// sprites whose graphics went show nothing, new enemies and effects bring their own, and the
// battle plays on.
TEST_F(BattleRestartTest, BattleWhosePicturesLeaveTheCachePlaysOn) {
    const char* lines[] = {"call KsG.reset", "call KsG.bitmap.clearCache"};
    int round = 0;
    for (double moment : RESTART_MOMENTS) {
        const char* line = lines[round++ % 2];
        SCOPED_TRACE(std::string(line) + " " + std::to_string(moment) + " s after the hits");
        startBattle();
        callInEnemies();
        ASSERT_NO_THROW(play(1.5));
        strikeEverything();
        ASSERT_NO_THROW(play(moment));

        typeInConsole(line);
        ASSERT_NO_THROW(play(3));
        callInEnemies();
        ASSERT_NO_THROW(play(1.5));
        strikeEverything();
        ASSERT_NO_THROW(play(3));
        EXPECT_EQ(currentStateName(), "PlayState");
        EXPECT_NE(PlayState::current(), nullptr);
    }
    EXPECT_TRUE(_seen.shards && _seen.splashes) << _seen.shards << _seen.splashes;
}

}  // namespace
}  // namespace battletest
