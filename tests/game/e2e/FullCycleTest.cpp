#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "GameRun.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/math/KsPoint.h"
#include "game/Boat.h"
#include "game/BulletManager.h"
#include "game/G.h"
#include "game/MenuState.h"
#include "game/Plane.h"
#include "game/PlayState.h"
#include "game/ScoreState.h"
#include "game/Sub.h"
#include "game/Turret.h"
#include "game/bullets/Bullet.h"

namespace e2etest {
namespace {

using platform::Ref;

constexpr int FRAMES_PER_SECOND = 61;
constexpr int MENU_FRAME_LIMIT = 60 * FRAMES_PER_SECOND;
constexpr int BATTLE_FRAME_LIMIT = 150 * FRAMES_PER_SECOND;

template <typename T>
T* stateAs(GameRun& run) {
    return dynamic_cast<T*>(run.state().get());
}

// Through the credits, the title, the briefing and the speech into the battle, with the two
// clicks the menu waits for.
void playMenu(GameRun& run) {
    ASSERT_TRUE(
        run.frameUntil([&] { return stateAs<MenuState>(run) && stateAs<MenuState>(run)->okStart; },
                       MENU_FRAME_LIMIT));
    run.click();
    ASSERT_TRUE(run.frameUntil(
        [&] { return stateAs<MenuState>(run) && stateAs<MenuState>(run)->okContinue; },
        MENU_FRAME_LIMIT));
    run.click();
    ASSERT_TRUE(
        run.frameUntil([&] { return stateAs<PlayState>(run) != nullptr; }, MENU_FRAME_LIMIT));
}

// From the score screen back to the menu with one click once the score has arrived.
void leaveScore(GameRun& run) {
    ASSERT_TRUE(run.frameUntil(
        [&] { return stateAs<ScoreState>(run) && stateAs<ScoreState>(run)->okChange; },
        10 * FRAMES_PER_SECOND));
    run.click();
    ASSERT_TRUE(run.frameUntil([&] { return stateAs<MenuState>(run) != nullptr; }, 60));
}

int count(const std::vector<RecordingSound::Play>& plays, const std::string& id,
          double volume = -1) {
    return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const auto& p) {
        return p.id == id && (volume < 0 || std::abs(p.volume - volume) < 1e-9);
    }));
}

// Every score gain comes with its sound in the same update: 1 with a plane's explosion, 15 with
// a boat's, 25 with a submarine's.
struct ScoreLedger {
    int lastScore = 0;
    int planes = 0, boats = 0, subs = 0;
    int mismatches = 0;

    void afterFrame(const GameRun& run) {
        const int planeKills = count(run.framePlays, "exploplane1", 0.33);
        const int boatKills =
            count(run.framePlays, "exploboat1") + count(run.framePlays, "exploboat2");
        const int subKills = count(run.framePlays, "explosub");
        const int gain = G::score - lastScore;
        if (gain != planeKills + 15 * boatKills + 25 * subKills) ++mismatches;
        planes += planeKills;
        boats += boatKills;
        subs += subKills;
        lastScore = G::score;
    }
};

// Counts the shots fired from some pools, frame by frame. Before each frame every bullet's record
// of its last shot is cleared; a shot writes it back, so a bullet counts even when it hits
// something and ends in the update it was fired.
class ShotCounter {
public:
    explicit ShotCounter(std::vector<Ref<BulletManager::Pool>> pools) : _pools(std::move(pools)) {}

    void beforeFrame() {
        forEachBullet([](bullets::Bullet& bullet) { bullet.weapon = NO_SHOT; });
    }
    // The shots of the frame since beforeFrame.
    int afterFrame() {
        int fired = 0;
        forEachBullet([&](bullets::Bullet& bullet) { fired += bullet.weapon != NO_SHOT ? 1 : 0; });
        return fired;
    }

private:
    static constexpr int NO_SHOT = -1;

    template <typename Visit>
    void forEachBullet(Visit visit) {
        for (const auto& pool : _pools) {
            for (int i = 0; i < pool->members.length(); ++i) {
                if (auto bullet = pool->members.get(i).as<bullets::Bullet>()) visit(*bullet);
            }
        }
    }

    std::vector<Ref<BulletManager::Pool>> _pools;
};

// Every boat sails on the row of its layer, bobbing at most 7 px above it; every submarine runs
// at its row's height.
int enemiesOffTheirRows(const PlayState& battle) {
    int off = 0;
    for (int layer = 0; layer < static_cast<int>(battle.zGroups.size()); ++layer) {
        const auto& group = *battle.zGroups[layer];
        for (int i = 0; i < group.members.length(); ++i) {
            auto boat = group.members.get(i).as<Boat>();
            if (!boat || !boat->exists) continue;
            const double rowY = battle.rowBoat[layer].y;
            if (boat->row != layer || boat->y < rowY - 7 - 1e-9 || boat->y > rowY + 1e-9) ++off;
        }
    }
    for (int i = 0; i < battle.subGroup->members.length(); ++i) {
        auto sub = battle.subGroup->members.get(i).as<Sub>();
        if (sub && sub->exists && sub->y != battle.rowSub[sub->row].y) ++off;
    }
    return off;
}

// The pointer (stage pixels) at the bearing of 45 degrees times `eighths` from a turret's pivot,
// 100 px out; 0 points along +x, and the screen's y grows downwards.
void pointFrom(GameRun& run, const Turret& turret, int eighths) {
    const double radians = eighths * M_PI / 4;
    run.backend().mouseMove(turret.x + std::round(100 * std::cos(radians)),
                            turret.y + std::round(100 * std::sin(radians)));
}

bool viewAtRest(const PlayState& battle) {
    return !battle.onShake && kestrel::KsG::camera->scroll->x == 0 &&
           kestrel::KsG::camera->scroll->y == 0;
}

// The nearest plane on screen, aimed slightly ahead of its flight.
bool aimAtAPlane(GameRun& run, PlayState& battle) {
    Ref<Plane> best;
    double bestDistance = 1e9;
    auto consider = [&](const Ref<kestrel::KsBasic>& member) {
        auto plane = member.as<Plane>();
        if (!plane || !plane->exists || plane->x < 20 || plane->x > G::width - 40 ||
            plane->y < 10 || plane->y > G::height - 30)
            return;
        const double distance =
            std::hypot(plane->x - battle.turret3->x, plane->y - battle.turret3->y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = plane;
        }
    };
    for (int i = 0; i < battle.planeGroup->members.length(); ++i)
        consider(battle.planeGroup->members.get(i));
    for (int i = 0; i < battle.members.length(); ++i) consider(battle.members.get(i));
    if (!best) return false;
    const double flight = bestDistance / 700.0 * FRAMES_PER_SECOND * best->speed;
    const double lead = best->inverted ? flight : -flight;
    run.backend().mouseMove(best->x + best->get_width() / 2 + lead,
                            best->y + best->get_height() / 2);
    return true;
}

template <typename T>
Ref<T> firstOnScreen(const kestrel::KsGroup& group, double margin) {
    for (int i = 0; i < group.members.length(); ++i) {
        auto enemy = group.members.get(i).as<T>();
        if (enemy && enemy->exists && enemy->x > margin && enemy->x < G::width - margin - 100)
            return enemy;
    }
    return nullptr;
}

class FullCycleTest : public ::testing::Test {};

TEST_F(FullCycleTest, AimedBattleScoresAndTheTurretsKeepTheirRules) {
    GameRun run;
    playMenu(run);
    ASSERT_FALSE(HasFatalFailure());
    PlayState& battle = *stateAs<PlayState>(run);
    ScoreLedger ledger;
    // The guns take the overflow pool once the planes' pool is all in flight.
    ShotCounter gunCounter({battle.bulletManager->bulletDCA, battle.bulletManager->bulletEnemy});
    ShotCounter torpedoCounter({battle.bulletManager->bulletTorpedo});
    int gunShots = 0, torpedoShots = 0, offRows = 0;
    auto frame = [&] {
        gunCounter.beforeFrame();
        torpedoCounter.beforeFrame();
        run.frame();
        gunShots = gunCounter.afterFrame();
        torpedoShots = torpedoCounter.afterFrame();
        if (stateAs<PlayState>(run)) offRows += enemiesOffTheirRows(battle);
        ledger.afterFrame(run);
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) frame();
    };

    // Anti-aircraft guns: with no button held they fire together every 15 updates.
    run.backend().mouseMove(340, 60);
    frames(20);
    std::vector<int> burstFrames;
    for (int i = 0; i < 100; ++i) {
        frame();
        if (gunShots > 0) {
            EXPECT_EQ(gunShots, 3);
            burstFrames.push_back(i);
        }
    }
    ASSERT_GE(burstFrames.size(), 6u);
    for (size_t i = 1; i < burstFrames.size(); ++i)
        EXPECT_EQ(burstFrames[i] - burstFrames[i - 1], 15);

    // A cannon fires in the update after it reaches the bearing of a click.
    ASSERT_TRUE(run.frameUntil([&] { return viewAtRest(battle); }, 300));
    Turret& cannon = *battle.cannon;
    pointFrom(run, cannon, -1);  // up and to the right: 315 degrees
    run.backend().mouseDown(0);
    frame();
    run.backend().mouseUp(0);
    EXPECT_NEAR(cannon.angleGoal, 315, 1.5);
    int arrival = -1, shot = -1, delayedShots = 0;
    for (int i = 0; i < 160; ++i) {
        const bool arrived = cannon.angle == cannon.angleGoal;
        frame();
        if (count(run.framePlays, "cannon3") > 0 && shot < 0) shot = i;
        if (!arrived && cannon.angle == cannon.angleGoal && arrival < 0) arrival = i;
        delayedShots += count(run.framePlays, "cannon4");
    }
    ASSERT_GE(arrival, 0);
    EXPECT_EQ(shot, arrival + 1);
    // The second cannon took the same order and fired it a quarter second late.
    EXPECT_EQ(delayedShots, 1);

    // The torpedo launcher turns and fires only while the right button is held, each shot with
    // its sound; the guns stop.
    int torpedoesUnheld = 0;
    for (int i = 0; i < 100; ++i) {
        frame();
        torpedoesUnheld += torpedoShots;
    }
    EXPECT_EQ(torpedoesUnheld, 0);
    pointFrom(run, *battle.torpille, 1);  // down and to the right: 45 degrees
    run.backend().mouseDown(2);
    frames(20);  // a shot the guns had pending may still go
    int rockets = 0;
    for (int i = 0; i < 200; ++i) {
        frame();
        rockets += count(run.framePlays, "rocket");
        EXPECT_EQ(torpedoShots, count(run.framePlays, "rocket")) << "frame " << i;
        EXPECT_EQ(gunShots, 0) << "gun fired with the right button held";
    }
    run.backend().mouseUp(2);
    EXPECT_GE(rockets, 2);

    // The rest of the battle: guns on the planes, cannons on the boats, torpedoes on the subs.
    int nextOrder = 0;
    bool rightHeld = false;
    int frameIndex = 0;
    while (stateAs<PlayState>(run) && frameIndex++ < BATTLE_FRAME_LIMIT) {
        if (frameIndex >= nextOrder) {
            if (rightHeld) {
                run.backend().mouseUp(2);
                rightHeld = false;
            }
            if (auto sub = firstOnScreen<Sub>(*battle.subGroup, 60); sub && frameIndex % 3 == 0) {
                run.backend().mouseMove(sub->x + 50, sub->y + 12);
                run.backend().mouseDown(2);
                rightHeld = true;
                nextOrder = frameIndex + 2 * FRAMES_PER_SECOND;
            } else if (Ref<Boat> boat; frameIndex % 3 == 1 && [&] {
                           for (const auto& layer : battle.zGroups)
                               if ((boat = firstOnScreen<Boat>(*layer, 80))) return true;
                           return false;
                       }()) {
                run.backend().mouseMove(boat->x + 90, boat->y + 23);
                run.backend().mouseDown(0);
                frame();
                run.backend().mouseUp(0);
                nextOrder = frameIndex + FRAMES_PER_SECOND;
            } else {
                nextOrder = frameIndex + 10;
            }
        }
        if (!rightHeld) aimAtAPlane(run, battle);
        frame();
    }
    if (rightHeld) run.backend().mouseUp(2);
    ASSERT_TRUE(stateAs<ScoreState>(run)) << run.stateName();

    // The battle ends on the tween clock at 144.5 s after its creation (plus the frame that
    // carries the switch).
    ASSERT_EQ(run.states.size(), 3u);
    const double battleLength = run.stateTimes[2] - run.stateTimes[1];
    EXPECT_GE(battleLength, 144.5);
    EXPECT_LT(battleLength, 144.5 + 3.0 / FRAMES_PER_SECOND);

    std::printf("battle: score %d from %d planes, %d boats, %d submarines\n", G::score,
                ledger.planes, ledger.boats, ledger.subs);
    EXPECT_EQ(ledger.mismatches, 0);
    EXPECT_GT(G::score, 0);
    EXPECT_EQ(G::score, ledger.planes + 15 * ledger.boats + 25 * ledger.subs);
    // Every kind of gain occurred, so each pairing was checked.
    EXPECT_GT(ledger.planes, 0);
    EXPECT_GT(ledger.boats, 0);
    EXPECT_GT(ledger.subs, 0);
    EXPECT_EQ(offRows, 0);

    leaveScore(run);
    const std::vector<std::string> expected = {"MenuState", "PlayState", "ScoreState", "MenuState"};
    EXPECT_EQ(run.states, expected);
    EXPECT_EQ(G::score, 0);  // the menu starts the next round from zero
}

TEST_F(FullCycleTest, GunsHeldSilentScoreNothing) {
    GameRun run;
    playMenu(run);
    ASSERT_FALSE(HasFatalFailure());
    // The pointer far left of every turret and the left button held through the battle: the
    // guns' first shots and the one cannon order go where no enemy is yet.
    run.backend().mouseMove(10, 250);
    run.backend().mouseDown(0);
    int torpedoes = 0, cannonShots = 0;
    ASSERT_TRUE(run.frameUntil(
        [&] {
            torpedoes += count(run.framePlays, "rocket");
            cannonShots += count(run.framePlays, "cannon3");
            return stateAs<ScoreState>(run) != nullptr;
        },
        BATTLE_FRAME_LIMIT));
    run.backend().mouseUp(0);
    EXPECT_EQ(G::score, 0);
    EXPECT_EQ(torpedoes, 0);
    EXPECT_LE(cannonShots, 1);
    leaveScore(run);
    const std::vector<std::string> expected = {"MenuState", "PlayState", "ScoreState", "MenuState"};
    EXPECT_EQ(run.states, expected);
}

}  // namespace
}  // namespace e2etest
