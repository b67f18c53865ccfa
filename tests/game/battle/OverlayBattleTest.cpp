#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/KsObject.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/group/KsTypedSpriteGroup.h"
#include "game/G.h"
#include "platform/runtime/RuntimeRandom.h"

namespace battletest {
namespace {

// What a stretch of battle leaves behind: the score, the state and where everything is.
struct Outcome {
    int score = 0;
    std::string state;
    int objects = 0;
    double positions = 0;
    bool operator==(const Outcome&) const = default;
};

void collect(const kestrel::KsGroup& group, Outcome& out) {
    for (int i = 0; i < group.members.length(); ++i) {
        auto member = group.members.get(i);
        if (!member || !member->exists) continue;
        if (auto sprites = member.as<kestrel::KsSpriteGroup>()) {
            if (sprites->group) collect(*sprites->group, out);
        } else if (auto inner = member.as<kestrel::KsGroup>()) {
            collect(*inner, out);
        }
        if (auto object = member.as<kestrel::KsObject>()) {
            ++out.objects;
            out.positions += std::abs(object->x) + std::abs(object->y);
        }
    }
}

class OverlayBattleTest : public BattleTest {
protected:
    // A fresh battle from the same seeds, run for `frames` frames; with `toggle` the overlay
    // is shown at one moment and hidden again at another.
    Outcome run(int frames, bool toggle) {
        // The game's start reseeds the engine's generator from the runtime's; the fixture then
        // seeds the engine's generator again.
        TearDown();
        platform::RuntimeRandom::seed(7);
        SetUp();
        platform::RuntimeRandom::seed(7);
        G::score = 0;
        for (int frame = 0; frame < frames; ++frame) {
            if (toggle && frame == frames / 3) kestrel::KsG::debugger->set_visible(true);
            if (toggle && frame == 2 * frames / 3) kestrel::KsG::debugger->set_visible(false);
            step();
        }
        Outcome out;
        out.score = G::score;
        out.state = currentStateName();
        collect(*battle, out);
        return out;
    }
};

TEST_F(OverlayBattleTest, ShowingTheOverlayChangesNothingInTheBattle) {
    // 25 s of battle: the first planes have come and been shot at.
    constexpr int FRAMES = 25 * 62;
    const Outcome plain = run(FRAMES, false);
    const Outcome toggled = run(FRAMES, true);
    EXPECT_EQ(toggled.score, plain.score);
    EXPECT_EQ(toggled.state, plain.state);
    EXPECT_EQ(toggled.objects, plain.objects);
    EXPECT_DOUBLE_EQ(toggled.positions, plain.positions);
    EXPECT_GT(plain.score, 0) << "the stretch must reach the first hits to mean something";
}

}  // namespace
}  // namespace battletest
