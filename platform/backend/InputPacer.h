#pragma once

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>

namespace platform {

// Hands input to the stage between frames, with at most one press or release of each key, mouse
// button, touch point, gamepad button or hat a frame, and never more than two frames late.
//
// The engine reads its keys and buttons once a step: a press and a release between the same two
// frames read as a release alone, and the press is never seen. A touchpad's tap-to-click sends
// both at once. So a change of something that already changed since the last frame is held for
// the next frame. Other input that comes after it (moves of the pointer, the wheel, typed text,
// focus changes) waits behind it, and a press or release waits behind such held input, so the
// stage gets them in their order; a press or release of something else does not wait for it.
//
// However fast input comes, held input goes out with the next frame or the one after
// (kMaxFramesHeld). A thing changes at most twice in the current frame and the held ones: a
// third change, or one that would need a later frame, merges with its held change. A press and
// a release undo each other, so the two are dropped (a tap beyond what the frames can show
// merges with its neighbour); a hat's motion gives its new position, so it takes the held
// motion's place.
//
// Both backends use it: the window for its events, the headless backend for its input script.
class InputPacer {
public:
    using Delivery = std::function<void()>;

    // Something that is pressed and released, or (a hat) moved between positions.
    struct Pressable {
        enum class Kind { KEY, MOUSE_BUTTON, TOUCH_POINT, GAMEPAD_BUTTON, GAMEPAD_HAT };
        Kind kind;
        int id;          // the key code, the button, the touch point, the hat
        int device = 0;  // the gamepad
        auto operator<=>(const Pressable&) const = default;
    };

    // Held input reaches the stage once the next frame has run, or the one after.
    static constexpr int kMaxFramesHeld = 2;

    InputPacer();

    // A press or release of `what` (a hat's motion): delivered now, held for a later frame, or
    // merged with the held one.
    void change(const Pressable& what, Delivery deliver);
    // Any other input: delivered now, or after what is held.
    void other(Delivery deliver);
    // A frame has run: delivers the input held for the frame after it.
    void frameRan();
    // Input is waiting for a later frame.
    bool holding() const { return _frames.size() > 1; }

private:
    struct Held {
        std::optional<Pressable> change;
        Delivery deliver;
    };
    using HeldList = std::list<Held>;
    // The input of one frame: the current one's (delivered, or being delivered while frameRan
    // runs) or a later one's (held).
    struct Frame {
        HeldList waiting;                                     // in order, not delivered yet
        std::set<Pressable> changed;                          // what changes in this frame
        std::map<Pressable, HeldList::iterator> heldChanges;  // those still in `waiting`
        int others = 0;                                       // other input in `waiting`
    };

    void add(const std::optional<Pressable>& change, Delivery deliver);
    // The frame a change of `what` goes in: after any held other input, and after the last
    // change of `what`.
    std::size_t frameFor(const Pressable& what) const;
    // The changes of `what` in the current frame and the held ones.
    int changesOf(const Pressable& what) const;
    void place(std::size_t frame, const std::optional<Pressable>& change, Delivery deliver);
    // Drops the last held change of `what`, and lets what waited behind it in the last frame
    // move up a frame when nothing holds it there any more.
    void dropLastHeldChange(const Pressable& what);
    void moveUpFromLastFrame();
    void deliverWaiting();

    std::deque<Frame> _frames;  // the current frame first, then the held ones
};

}  // namespace platform
