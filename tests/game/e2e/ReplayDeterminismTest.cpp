#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameRun.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/debug/replay/KsReplay.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/math/KsRandom.h"
#include "game/Boat.h"
#include "game/G.h"
#include "game/Plane.h"
#include "game/PlayState.h"
#include "game/Turret.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/backend/Clock.h"
#include "platform/tween/TweenService.h"
#include "support/ProgramGameFixture.h"
#include "support/ReplayDeck.h"
#include "support/TestTweenClock.h"

namespace e2etest {
namespace {

using platform::Ref;

constexpr int FRAME_MS = 16;
constexpr int SEED = 20261214;
// The battle lasts 144.5 s of the tween clock; a little more is allowed.
constexpr int BATTLE_UPDATE_LIMIT = 150 * 1000 / FRAME_MS;
// The frame is also compared every this many updates, before the closing fade darkens it.
constexpr int CHECKPOINT_UPDATES = 1000;

// A kill, known by its explosion sound, and the update it happened in.
struct Kill {
    int update;
    std::string sound;
    bool operator==(const Kill&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Kill& kill) {
    return out << kill.sound << " in update " << kill.update;
}

// What a battle came to.
struct Outcome {
    int updates = 0;
    int score = 0;
    std::vector<Kill> kills;
    std::vector<std::uint64_t> checkpoints;
    Ref<platform::BitmapData> finalFrame;
    std::string replayText;
};

std::uint64_t hashOf(const platform::BitmapData& frame) {
    std::uint64_t hash = 1469598103934665603ull;
    const std::uint32_t* pixel = frame.pixels();
    for (int i = 0; i < frame.get_width() * frame.get_height(); ++i) {
        hash = (hash ^ pixel[i]) * 1099511628211ull;
    }
    return hash;
}

bool isKillSound(const std::string& id) {
    return id == "exploplane1" || id == "exploboat1" || id == "exploboat2" || id == "explosub";
}

// A boat well inside the screen, where the cannons reach it, in the order of the layers.
Ref<Boat> boatInReach(const PlayState& battle) {
    constexpr double MARGIN = 80;
    for (const auto& layer : battle.zGroups) {
        for (int i = 0; i < layer->members.length(); ++i) {
            auto boat = layer->members.get(i).as<Boat>();
            if (boat && boat->exists && boat->x > MARGIN && boat->x < G::width - MARGIN - 100)
                return boat;
        }
    }
    return nullptr;
}

// The player of the recorded battle: the pointer leads the nearest plane for the guns, and now
// and then a left click sends the cannons at a boat. Only the left button is used, as a replay
// holds no other.
class Player {
public:
    explicit Player(platform::HeadlessBackend& backend) : _backend(backend) {}

    void beforeUpdate(PlayState& battle, int update) {
        if (_clicked) {
            _backend.mouseUp(0);
            _clicked = false;
        }
        if (update >= _nextOrder) {
            if (Ref<Boat> boat = boatInReach(battle)) {
                _backend.mouseMove(std::round(boat->x + 90), std::round(boat->y + 23));
                _backend.mouseDown(0);
                _clicked = true;
                _nextOrder = update + 61;
                return;
            }
            _nextOrder = update + 10;
        }
        aimAtAPlane(battle);
    }

private:
    void aimAtAPlane(PlayState& battle) {
        Ref<Plane> best;
        double bestDistance = 1e9;
        for (int i = 0; i < battle.planeGroup->members.length(); ++i) {
            auto plane = battle.planeGroup->members.get(i).as<Plane>();
            if (!plane || !plane->exists || plane->x < 20 || plane->x > G::width - 40 ||
                plane->y < 10 || plane->y > G::height - 30)
                continue;
            const double distance =
                std::hypot(plane->x - battle.turret3->x, plane->y - battle.turret3->y);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = plane;
            }
        }
        if (!best) return;
        const double flight = bestDistance / 700.0 * 61 * best->speed;
        const double lead = best->inverted ? flight : -flight;
        _backend.mouseMove(std::round(best->x + best->get_width() / 2 + lead),
                           std::round(best->y + best->get_height() / 2));
    }

    platform::HeadlessBackend& _backend;
    bool _clicked = false;
    int _nextOrder = 0;
};

// The battle on a headless game, with a tween clock driven beside the game's clock, played
// once by a player and recorded, then again from the saved replay text alone.
class ReplayDeterminismTest : public testsupport::ProgramGameTest {
protected:
    void TearDown() override {
        platform::TweenService::reset();
        testsupport::ProgramGameTest::TearDown();
        PlayState::ref = nullptr;
        platform::TweenService::setClock(&platform::Clock::now);
    }

    // Plays the battle to the score screen: recorded from the player's input when `replayText`
    // is empty, else played back from it.
    Outcome battle(const std::string& replayText) {
        testsupport::TestTweenClock::start();
        G::score = 0;
        // The game's start resets it, which reseeds the generator at random: the replay's
        // seed comes after that, and the battle is switched to afterwards, so that its set-up
        // draws from the seeded generator in the first update.
        testsupport::HeadlessGame& game = start();
        auto sound = platform::create<RecordingSound>();
        kestrel::KsG::sound = sound;
        auto deck = testsupport::ReplayDeck::install();
        if (replayText.empty()) {
            game.backend().mouseMove(340, 200);
            deck->record(SEED);
        } else {
            deck->play(replayText, game.backend());
        }
        kestrel::KsG::switchState(platform::create<PlayState>());
        Player player(game.backend());

        Outcome outcome;
        while (outcome.updates < BATTLE_UPDATE_LIMIT) {
            PlayState* battle = PlayState::current();
            if (!battle && outcome.updates > 0) break;
            if (battle && replayText.empty()) player.beforeUpdate(*battle, outcome.updates);
            deck->beforeFrame(game.backend());
            sound->plays.clear();
            testsupport::TestTweenClock::advance(FRAME_MS);
            game.frameAfter(FRAME_MS + 1);
            ++outcome.updates;
            for (const auto& play : sound->plays) {
                if (isKillSound(play.id)) outcome.kills.push_back({outcome.updates, play.id});
            }
            if (outcome.updates % CHECKPOINT_UPDATES == 0) {
                outcome.checkpoints.push_back(hashOf(*game.stage().renderFrame()));
            }
        }
        outcome.score = G::score;
        outcome.finalFrame = game.stage().renderFrame()->clone();
        outcome.replayText = deck->replay->save().value_or("");
        return outcome;
    }
};

int differingPixels(const platform::BitmapData& a, const platform::BitmapData& b) {
    if (a.get_width() != b.get_width() || a.get_height() != b.get_height()) return -1;
    int differing = 0;
    for (int i = 0; i < a.get_width() * a.get_height(); ++i) {
        differing += a.pixels()[i] != b.pixels()[i] ? 1 : 0;
    }
    return differing;
}

TEST_F(ReplayDeterminismTest, ReplayedBattleEndsAsTheRecordedOne) {
    const Outcome recorded = battle("");
    ASSERT_FALSE(HasFatalFailure());
    std::printf("recorded battle: %d updates, score %d, %zu kills, replay of %zu bytes\n",
                recorded.updates, recorded.score, recorded.kills.size(),
                recorded.replayText.size());
    ASSERT_LT(recorded.updates, BATTLE_UPDATE_LIMIT) << "the battle did not end";
    // The play was worth replaying: both the guns and the cannons scored.
    const auto killedBy = [&](const char* sound) {
        return std::count_if(recorded.kills.begin(), recorded.kills.end(),
                             [&](const Kill& kill) { return kill.sound.rfind(sound, 0) == 0; });
    };
    ASSERT_GT(killedBy("exploplane"), 0);
    ASSERT_GT(killedBy("exploboat"), 0);

    const Outcome replayed = battle(recorded.replayText);
    EXPECT_EQ(replayed.replayText, recorded.replayText) << "read and saved again";
    EXPECT_EQ(replayed.updates, recorded.updates);
    EXPECT_EQ(replayed.score, recorded.score);
    EXPECT_EQ(replayed.kills, recorded.kills);
    EXPECT_EQ(replayed.checkpoints, recorded.checkpoints);
    EXPECT_EQ(differingPixels(*replayed.finalFrame, *recorded.finalFrame), 0);
}

}  // namespace
}  // namespace e2etest
