/*
 * Tests a replay that records the input a headless game reads each step and later feeds the same
 * input back. The fixture runs a headless game with a replay deck; each frame hands the deck the
 * backend first and then advances the game by 17. The first test records a script of key and mouse
 * input, checks the saved text, restarts the game, plays that text and compares what the game sees
 * step by step. The other tests drive a bare KsReplay through load, playNextFrame, rewind, destroy
 * and recordFrame, including the growth of its capacity.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/InputFrontEnd.h"
#include "engine/debug/replay/KsReplay.h"
#include "engine/input/KsInputState.h"
#include "engine/input/keyboard/KsKey.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "support/HeadlessGameFixture.h"
#include "support/ReplayDeck.h"

namespace {

using kestrel::KsG;
using kestrel::KsKey;
using kestrel::KsReplay;
using State = kestrel::KsInputState;

// What the game reads of its input in one step.
struct Seen {
    // The key and button fields hold the `current` input state; x, y and wheel are the mouse's own
    // values.
    int a, space, left, x, y, wheel;
    // Defaulted equality lets one EXPECT_EQ compare a whole step, and the printer below makes a
    // mismatch readable in the failure message.
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "A " << s.a << " space " << s.space << " left " << s.left << " at " << s.x << ","
               << s.y << " wheel " << s.wheel;
}

// Reads through the KsG globals, so it is only meaningful while the headless game is running.
Seen seen() {
    return {KsG::keys->getKey(KsKey::A)->current,
            KsG::keys->getKey(KsKey::SPACE)->current,
            KsG::mouse->_leftButton->current,
            KsG::mouse->x,
            KsG::mouse->y,
            KsG::mouse->wheel};
}

// A headless game with a replay deck among its plugins; each frame runs one game step.
class KsReplayTest : public testsupport::HeadlessGameTest {
protected:
    // Every test begins with a fresh game and a fresh deck.
    void SetUp() override { restart(); }

    // Also used in the middle of a test, so the playback half runs in a new game with a new deck
    // rather than in the one that did the recording.
    void restart() {
        start();
        deck = testsupport::ReplayDeck::install();
    }
    platform::HeadlessBackend& backend() { return headless().backend(); }
    // The deck acts before the game step, so input it plays back is in place before the game reads
    // it.
    void frame() {
        deck->beforeFrame(backend());
        headless().frameAfter(17);
    }

    platform::Ref<testsupport::ReplayDeck> deck;
};

TEST_F(KsReplayTest, PlaybackGivesTheGameTheRecordedInputStepByStep) {
    using Input = void (*)(platform::HeadlessBackend&);
    // The input given before each frame.
    const std::vector<Input> script = {
        [](platform::HeadlessBackend&) {},
        [](platform::HeadlessBackend& b) { b.keyDown(KsKey::A, 'a'); },
        [](platform::HeadlessBackend& b) { b.keyDown(KsKey::SPACE, ' '); },
        [](platform::HeadlessBackend& b) {
            b.keyUp(KsKey::A, 'a');
            b.mouseMove(10, 20);
        },
        [](platform::HeadlessBackend& b) { b.keyUp(KsKey::SPACE, ' '); },
        [](platform::HeadlessBackend& b) { b.mouseDown(0); },
        [](platform::HeadlessBackend&) {},
        [](platform::HeadlessBackend& b) { b.mouseUp(0); },
        [](platform::HeadlessBackend& b) { b.mouseWheel(3); },
        [](platform::HeadlessBackend&) {},
        [](platform::HeadlessBackend& b) {
            b.mouseDown(0);
            b.mouseUp(0);
        },
        [](platform::HeadlessBackend& b) { b.mouseMove(-4, 300); },
        [](platform::HeadlessBackend&) {},
    };
    // Recording starts with the pointer at 0,0, so mouse numbers first appear at frame 3, after
    // the move to 10,20.
    backend().mouseMove(0, 0);
    // The seed 1234 becomes the first line of the saved text.
    deck->record(1234);
    std::vector<Seen> recorded;
    for (Input input : script) {
        input(backend());
        frame();
        recorded.push_back(seen());
    }
    ASSERT_EQ(recorded[5].left, State::JUST_PRESSED);
    ASSERT_EQ(recorded[7].left, State::JUST_RELEASED);
    ASSERT_EQ(recorded[8].wheel, 3);

    // save gives no value for a replay without records, so an empty string here would fail the
    // text check below.
    const std::string text = deck->replay->save().value_or("");
    // Frames without input (0, 12) and with released keys only (4) store nothing; the left
    // button's releases are kept, and so is the wheel's return to 0.
    EXPECT_EQ(text,
              "1234\n1k65:2m\n2k65:1,32:2m\n3k32:1m10,20,0,0\n5km10,20,2,0\n6km10,20,1,0\n"
              "7km10,20,-1,0\n8km10,20,0,3\n9km10,20,0,0\n10km10,20,-1,0\n11km-4,300,0,0\n");
    // Thirteen script entries leave the frame counter at 13.
    EXPECT_EQ(deck->replay->frame, static_cast<int>(script.size()));

    // Frames 0 to 2 carry no mouse numbers, yet playback must still give the game 0,0 there to
    // match what was recorded.
    restart();
    backend().mouseMove(99, 99);  // anywhere: the player puts the pointer in place
    deck->play(text, backend());
    EXPECT_EQ(deck->replay->save(), text) << "read and saved again";
    // Playback reseeds the game's random generator from the seed line.
    EXPECT_EQ(KsG::random->get_initialSeed(), 1234);
    for (std::size_t i = 0; i < script.size(); ++i) {
        frame();
        EXPECT_EQ(seen(), recorded[i]) << "frame " << i;
    }
    // One frame beyond the 13 recorded ones is needed before the replay reports finished.
    frame();
    EXPECT_TRUE(deck->replay->finished);
}

TEST_F(KsReplayTest, PlaybackAppliesEachRecordAtItsFrameAndThenFinishes) {
    struct Case {
        const char* text;
        // Per call: the key held after it, or 0 for none; the last call finishes.
        std::vector<int> held;
    };
    // In the first case, seven calls play frame 0 (A), four empty frames, frame 5 (B), and a last
    // call that finishes; in the second only frames 2 and 4 survive loading.
    const Case cases[] = {
        {"1\n0k65:2m\n5k66:2m\n", {KsKey::A, 0, 0, 0, 0, KsKey::B, 0}},
        // Records out of order are dropped at load: the kept ones play to the end.
        {"1\n2k65:2m\n1k66:2m\n2k67:2m\n4k68:2m\n", {0, 0, KsKey::A, 0, KsKey::D, 0}},
        {"1\n", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KsReplay replay;
        replay.load(c.text);
        for (std::size_t call = 0; call < c.held.size(); ++call) {
            SCOPED_TRACE(call);
            EXPECT_FALSE(replay.finished);
            replay.playNextFrame();
            EXPECT_EQ(KsG::keys->firstPressed(), c.held[call] ? c.held[call] : KsKey::NONE);
            // The counter advances one per call but not on the call that finishes: seven calls in
            // the first case leave it at 6, and the seed-only case stays at 0.
            EXPECT_EQ(replay.frame, std::min<int>(static_cast<int>(call) + 1, c.held.size() - 1));
        }
        EXPECT_TRUE(replay.finished);
        // Rewinding clears finished and moves the playback marker back to the first record.
        replay.rewind();
        EXPECT_FALSE(replay.finished);
        EXPECT_EQ(replay._marker, 0);
    }
}

// Frame 0 held A before destroy, yet playback now finishes at once and presses nothing.
TEST_F(KsReplayTest, ADestroyedReplayHasNothingLeftToPlay) {
    KsReplay replay;
    replay.load("1\n0k65:2m\n");
    replay.destroy();
    replay.playNextFrame();
    EXPECT_TRUE(replay.finished);
    EXPECT_EQ(KsG::keys->firstPressed(), KsKey::NONE);
}

TEST_F(KsReplayTest, IdleFramesAdvanceTheCounterWithoutARecord) {
    KsReplay replay;
    replay.create(5);
    backend().mouseMove(0, 0);
    // The input is updated before each recordFrame so the stored state is that frame's.
    KsG::inputs->update();
    // A frame with no input still advances the counter to 1 but adds no record.
    replay.recordFrame();
    EXPECT_EQ(replay.frame, 1);
    EXPECT_EQ(replay.frameCount, 0);

    backend().keyDown(KsKey::A, 'a');
    // Holding A for 250 frames gives one record per frame and grows the capacity from its start to
    // 400.
    for (int i = 0; i < 250; ++i) {
        KsG::inputs->update();
        replay.recordFrame();
    }
    EXPECT_EQ(replay.frameCount, 250);
    EXPECT_EQ(replay._capacity, 400);
    const std::string text = replay.save().value_or("");
    // 251 line ends: the seed line plus one per record.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 251);
    // The first record is frame 1, since frame 0 was idle, with A just pressed (2); frame 2
    // follows.
    EXPECT_EQ(text.substr(0, 12), "5\n1k65:2m\n2k");
}

}  // namespace
