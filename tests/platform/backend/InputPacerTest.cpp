#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/backend/InputPacer.h"

using namespace platform;

namespace {

using Kind = InputPacer::Pressable::Kind;

// One input as it arrives: a press or release of something, or any other input.
struct Arrival {
    std::string name;
    std::optional<InputPacer::Pressable> change;
};

Arrival press(const std::string& name, Kind kind, int id, int device = 0) {
    return {name, InputPacer::Pressable{kind, id, device}};
}
Arrival other(const std::string& name) { return {name, std::nullopt}; }

const InputPacer::Pressable LEFT{Kind::MOUSE_BUTTON, 0}, RIGHT{Kind::MOUSE_BUTTON, 2};

Arrival leftDown() { return {"down", LEFT}; }
Arrival leftUp() { return {"up", LEFT}; }

// Feeds each frame's arrivals to a pacer, lets the frame run, and writes what was delivered
// frame by frame: "a b | c" is a and b before the first frame, c between it and the next.
// A few frames more with nothing arriving let the held input out.
std::string delivered(const std::vector<std::vector<Arrival>>& frames) {
    InputPacer pacer;
    std::string log;
    auto note = [&](const std::string& name) {
        return [&log, name] { log += (log.empty() || log.back() == ' ' ? "" : " ") + name; };
    };
    for (std::size_t frame = 0; frame < frames.size() + 4; ++frame) {
        if (frame < frames.size())
            for (const Arrival& a : frames[frame]) {
                if (a.change) pacer.change(*a.change, note(a.name));
                else pacer.other(note(a.name));
            }
        log += " |";
        pacer.frameRan();
    }
    while (log.size() >= 2 && log.compare(log.size() - 2, 2, " |") == 0) log.resize(log.size() - 2);
    return log;
}

}  // namespace

// A key, button or touch changes at most once between two frames; other input that comes after
// a held change waits behind it, and a change waits behind held other input; a change of
// something else does not wait. Taps beyond what two frames can show merge.
TEST(InputPacerTest, EachPressableChangesAtMostOnceAFrameAndTheOrderIsKept) {
    const struct {
        const char* name;
        std::vector<std::vector<Arrival>> frames;
        std::string expected;
    } cases[] = {
        {"a tap: the release waits a frame", {{leftDown(), leftUp()}}, "down | up"},
        {"a click over two frames is not held", {{leftDown()}, {leftUp()}}, "down | up"},
        {"three taps in one frame: the frames show one, the others merge",
         {{leftDown(), leftUp(), leftDown(), leftUp(), leftDown(), leftUp()}},
         "down | up"},
        {"taps on two frames in a row: the second merges",
         {{leftDown(), leftUp()}, {leftDown(), leftUp()}},
         "down | up"},
        {"a tap on each of three frames: every other one is seen",
         {{leftDown(), leftUp()}, {leftDown(), leftUp()}, {leftDown(), leftUp()}},
         "down | up | down | up"},
        {"taps a frame apart are all seen",
         {{leftDown(), leftUp()}, {}, {leftDown(), leftUp()}},
         "down | up | down | up"},
        {"a tap while the button was held: the release and the press merge",
         {{leftDown()}, {leftUp(), leftDown(), leftUp(), leftDown()}},
         "down | up | down"},
        {"a press again in the frame of a release",
         {{leftDown()}, {leftUp(), leftDown()}},
         "down | up | down"},
        {"what comes after a held release waits behind it",
         {{other("move1"), leftDown(), other("move2"), leftUp(), other("move3"),
           press("rightDown", Kind::MOUSE_BUTTON, 2), other("focusOut")}},
         "move1 down move2 | up move3 rightDown focusOut"},
        {"input of the next frame comes after what was held",
         {{leftDown(), leftUp()}, {other("move"), press("rightDown", Kind::MOUSE_BUTTON, 2)}},
         "down | up move rightDown"},
        {"taps of different keys in one frame do not wait for each other",
         {{press("A", Kind::KEY, 65), press("a", Kind::KEY, 65), press("B", Kind::KEY, 66),
           press("b", Kind::KEY, 66), press("C", Kind::KEY, 67), press("c", Kind::KEY, 67)}},
         "A B C | a b c"},
        {"a key tapped behind a held move waits behind it",
         {{leftDown(), leftUp(), other("move"), press("Esc", Kind::KEY, 27),
           press("esc", Kind::KEY, 27)}},
         "down | up move Esc | esc"},
        {"a d-pad tap",
         {{press("hatUp", Kind::GAMEPAD_HAT, 0), press("hatCentre", Kind::GAMEPAD_HAT, 0)}},
         "hatUp | hatCentre"},
        {"a hat moved round faster than the frames: it ends where it was left",
         {{press("up", Kind::GAMEPAD_HAT, 0), press("right", Kind::GAMEPAD_HAT, 0),
           press("down", Kind::GAMEPAD_HAT, 0), press("left", Kind::GAMEPAD_HAT, 0),
           press("centre", Kind::GAMEPAD_HAT, 0)}},
         "up | centre"},
        {"two hats and two pads' hats change side by side",
         {{press("pad0hat0", Kind::GAMEPAD_HAT, 0, 0), press("pad0hat1", Kind::GAMEPAD_HAT, 1, 0),
           press("pad1hat0", Kind::GAMEPAD_HAT, 0, 1)}},
         "pad0hat0 pad0hat1 pad1hat0"},
        {"other buttons, keys and touches change once a frame each, side by side",
         {{leftDown(), press("rightDown", Kind::MOUSE_BUTTON, 2), press("F", Kind::KEY, 70),
           press("touch1", Kind::TOUCH_POINT, 1), press("pad0.3", Kind::GAMEPAD_BUTTON, 3, 0),
           press("pad1.3", Kind::GAMEPAD_BUTTON, 3, 1)}},
         "down rightDown F touch1 pad0.3 pad1.3"},
        {"a key tap", {{press("F", Kind::KEY, 70), press("f", Kind::KEY, 70)}}, "F | f"},
        {"a touch tap beside a moving touch",
         {{press("begin1", Kind::TOUCH_POINT, 1), other("move2"),
           press("end1", Kind::TOUCH_POINT, 1), other("move2")}},
         "begin1 move2 | end1 move2"},
        {"a held release before the window loses the focus",
         {{leftDown(), leftUp(), other("focusOut"), other("leave")}},
         "down | up focusOut leave"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(delivered(c.frames), c.expected);
    }
}

// A listener may bring more input while held input is delivered: it takes its place behind
// what is still held.
TEST(InputPacerTest, InputBroughtByADeliveryWaitsBehindWhatIsHeld) {
    InputPacer pacer;
    std::vector<std::string> log;
    pacer.change(LEFT, [&] { log.push_back("down"); });
    pacer.change(LEFT, [&] {
        log.push_back("up");
        pacer.other([&] { log.push_back("from the listener"); });
    });
    pacer.other([&] { log.push_back("move"); });
    pacer.change(RIGHT, [&] { log.push_back("rightDown"); });
    pacer.change(RIGHT, [&] { log.push_back("rightUp"); });
    EXPECT_TRUE(pacer.holding());
    pacer.frameRan();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "move", "rightDown"}));
    pacer.frameRan();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "move", "rightDown", "rightUp",
                                             "from the listener"}));
    EXPECT_FALSE(pacer.holding());
}

namespace {

// A tap of the left button on the frames `taps` chooses, and on frame `last` a move of the
// pointer and a tap of Escape after it; the frame each of those three reached the stage in.
struct MarkerFrames {
    int move = -1, escapeDown = -1, escapeUp = -1;
};
MarkerFrames markersAfterTaps(int last, int (*tapsOn)(int frame)) {
    InputPacer pacer;
    MarkerFrames seen;
    int period = 0;  // the frames run so far: input delivered now reaches the stage before the next
    const InputPacer::Pressable escape{Kind::KEY, 27};
    for (int frame = 0; frame <= last; ++frame) {
        for (int tap = 0; tap < tapsOn(frame); ++tap) {
            pacer.change(LEFT, [] {});
            pacer.change(LEFT, [] {});
        }
        if (frame == last) {
            pacer.other([&] { seen.move = period; });
            pacer.change(escape, [&] { seen.escapeDown = period; });
            pacer.change(escape, [&] { seen.escapeUp = period; });
        }
        ++period;
        pacer.frameRan();
    }
    for (int more = 0; more < 5; ++more) {
        ++period;
        pacer.frameRan();
    }
    return seen;
}

}  // namespace

// Taps faster than the frames can show them merge instead of piling up: what comes after them
// waits a frame or two, not longer and longer (a tap on every frame held a move scripted on
// frame 300 until frame 600).
TEST(InputPacerTest, TapsFasterThanTheFramesHoldNothingBackForLong) {
    const struct {
        const char* name;
        int last;
        int (*tapsOn)(int frame);
    } cases[] = {
        {"a tap every frame, for 300 frames", 300, [](int) { return 1; }},
        {"ten taps a second at 15 frames a second, for 30 seconds", 450,
         [](int frame) { return (frame + 1) * 10 / 15 - frame * 10 / 15; }},
        {"three taps every frame", 300, [](int) { return 3; }},
        {"a tap every other frame", 300, [](int frame) { return frame % 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkerFrames seen = markersAfterTaps(c.last, c.tapsOn);
        EXPECT_GE(seen.move, c.last);
        EXPECT_LE(seen.move, c.last + 2);
        EXPECT_GE(seen.escapeDown, seen.move);
        EXPECT_LE(seen.escapeDown, c.last + 2);
        EXPECT_GT(seen.escapeUp, seen.escapeDown) << "Escape's press is seen in a frame";
        EXPECT_LE(seen.escapeUp, c.last + 2);
    }
}

// Input of every sort at random, often faster than the frames can show it: nothing waits more
// than two frames; each thing changes at most once a frame, its presses and releases still
// alternate and it ends as it was left; other input is all delivered, in its order; a change
// never passes other input that came before it, nor other input a change.
TEST(InputPacerTest, HoweverFastInputComesNothingWaitsMoreThanTwoFrames) {
    const InputPacer::Pressable things[] = {
        LEFT, RIGHT, {Kind::KEY, 27}, {Kind::TOUCH_POINT, 1}, {Kind::GAMEPAD_BUTTON, 3, 1}};
    struct Sent {
        int period;
        std::optional<InputPacer::Pressable> change;
        bool press = false;
    };
    std::mt19937 random(20261216);
    InputPacer pacer;
    std::vector<Sent> sent;
    std::vector<std::pair<int, std::size_t>> got;  // the period delivered in, the input sent
    std::map<InputPacer::Pressable, bool> down;    // as the input left it
    int period = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        const int arrivals = static_cast<int>(random() % 7);
        for (int a = 0; a < arrivals; ++a) {
            const std::size_t index = sent.size();
            auto deliver = [&got, &period, index] { got.push_back({period, index}); };
            if (random() % 3 == 0) {
                sent.push_back({period, std::nullopt});
                pacer.other(deliver);
                continue;
            }
            const InputPacer::Pressable what = things[random() % std::size(things)];
            down[what] = !down[what];
            sent.push_back({period, what, down[what]});
            pacer.change(what, deliver);
        }
        ++period;
        pacer.frameRan();
    }
    for (int more = 0; more < 3; ++more) {
        ++period;
        pacer.frameRan();
    }
    EXPECT_FALSE(pacer.holding());

    std::size_t othersSent = 0, othersDelivered = 0;
    std::vector<std::size_t> othersBefore;  // other input sent before each input
    for (const Sent& s : sent) {
        othersBefore.push_back(othersSent);
        othersSent += !s.change;
    }
    std::map<InputPacer::Pressable, bool> seenDown;
    std::map<InputPacer::Pressable, int> lastPeriod;
    std::map<InputPacer::Pressable, std::size_t> lastIndex;
    long latestOther = -1;  // the last other input delivered
    int worstDelay = 0, failures = 0;
    for (const auto& [when, index] : got) {
        const Sent& s = sent[index];
        worstDelay = std::max(worstDelay, when - s.period);
        if (!s.change) {
            failures += othersDelivered != othersBefore[index];  // lost or out of order
            ++othersDelivered;
            latestOther = static_cast<long>(index);
            continue;
        }
        const InputPacer::Pressable what = *s.change;
        failures += othersDelivered < othersBefore[index];               // passed other input
        failures += latestOther > static_cast<long>(index);              // passed by other input
        failures += lastPeriod.count(what) && lastPeriod[what] == when;  // twice in a frame
        failures += lastIndex.count(what) && lastIndex[what] > index;    // out of order
        failures += s.press == seenDown[what];  // a press of a pressed thing, or the like
        seenDown[what] = s.press;
        lastPeriod[what] = when;
        lastIndex[what] = index;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_LE(worstDelay, InputPacer::kMaxFramesHeld);
    EXPECT_EQ(othersDelivered, othersSent);
    for (const auto& [what, isDown] : down)
        EXPECT_EQ(seenDown[what], isDown) << "each thing ends as the input left it";
}
