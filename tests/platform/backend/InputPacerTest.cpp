#include <gtest/gtest.h>

#include <optional>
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

// The stage gets every input in the order it came; a key, button or touch changes at most once
// between two frames, and what comes after a held change waits behind it.
TEST(InputPacerTest, EachPressableChangesAtMostOnceAFrameAndTheOrderIsKept) {
    const struct {
        const char* name;
        std::vector<std::vector<Arrival>> frames;
        std::string expected;
    } cases[] = {
        {"a tap: the release waits a frame", {{leftDown(), leftUp()}}, "down | up"},
        {"a click over two frames is not held", {{leftDown()}, {leftUp()}}, "down | up"},
        {"three taps in one frame",
         {{leftDown(), leftUp(), leftDown(), leftUp(), leftDown(), leftUp()}},
         "down | up | down | up | down | up"},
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
    pacer.change(RIGHT, [&] { log.push_back("rightDown"); });
    pacer.change(LEFT, [&] { log.push_back("down again"); });
    EXPECT_TRUE(pacer.holding());
    pacer.frameRan();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "rightDown"}));
    pacer.frameRan();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "rightDown", "down again",
                                             "from the listener"}));
    EXPECT_FALSE(pacer.holding());
}
