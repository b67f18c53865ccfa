#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <set>

namespace platform {

// Hands input to the stage between frames in the order it came, with at most one press or
// release of each key, mouse button, touch point or gamepad button a frame.
//
// The engine reads its keys and buttons once a step: a press and a release between the same two
// frames read as a release alone, and the press is never seen. A touchpad's tap-to-click sends
// both at once. So a change of something that already changed since the last frame is held for
// the next frame, and everything that comes after it waits behind it (moves of the pointer,
// other keys, focus changes), so the stage still gets the events in their order, a frame later.
// Several taps in one frame play out over as many pairs of frames.
//
// Both backends use it: the window for its events, the headless backend for its input script.
class InputPacer {
public:
    using Delivery = std::function<void()>;

    // Something that is pressed and released.
    struct Pressable {
        enum class Kind { KEY, MOUSE_BUTTON, TOUCH_POINT, GAMEPAD_BUTTON };
        Kind kind;
        int id;          // the key code, the button, the touch point
        int device = 0;  // the gamepad
        auto operator<=>(const Pressable&) const = default;
    };

    // A press or release of `what`: delivered now, or held for a later frame.
    void change(const Pressable& what, Delivery deliver);
    // Any other input: delivered now, or after what is held.
    void other(Delivery deliver);
    // A frame has run: delivers what was held, up to the next change of something that already
    // changed in this delivery, which waits for the frame after.
    void frameRan();
    // Input is waiting for a later frame.
    bool holding() const { return !_held.empty(); }

private:
    struct Held {
        std::optional<Pressable> change;
        Delivery deliver;
    };

    bool mustWait(const std::optional<Pressable>& change) const;
    void deliver(const std::optional<Pressable>& change, const Delivery& deliver);

    std::deque<Held> _held;
    std::set<Pressable> _changedThisFrame;
};

}  // namespace platform
