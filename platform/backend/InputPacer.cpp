#include "platform/backend/InputPacer.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform {

// Items move up between held frames only: the current frame's input is delivered as it comes.
static_assert(InputPacer::kMaxFramesHeld >= 2);

InputPacer::InputPacer() : _frames(1) {}

void InputPacer::change(const Pressable& what, Delivery deliver) { add(what, std::move(deliver)); }

void InputPacer::other(Delivery deliver) { add(std::nullopt, std::move(deliver)); }

void InputPacer::add(const std::optional<Pressable>& change, Delivery deliver) {
    if (!change) {
        place(_frames.size() - 1, change, std::move(deliver));  // behind everything held
        return;
    }
    // A thing changes at most twice in the current frame and the held ones: a third change
    // comes faster than the frames can show, and so does one that would need a later frame.
    std::size_t frame = frameFor(*change);
    if (changesOf(*change) >= 2 || frame > static_cast<std::size_t>(kMaxFramesHeld)) {
        dropLastHeldChange(*change);
        // The changes of a key, button or touch alternate, press and release, so two in a row
        // undo each other. A hat's motion tells where the hat is now: it takes the place of
        // the one dropped.
        if (change->kind != Pressable::Kind::GAMEPAD_HAT) return;
        frame = frameFor(*change);
    }
    if (frame == _frames.size()) _frames.emplace_back();
    place(frame, change, std::move(deliver));
}

int InputPacer::changesOf(const Pressable& what) const {
    int changes = 0;
    for (const Frame& frame : _frames) changes += static_cast<int>(frame.changed.count(what));
    return changes;
}

std::size_t InputPacer::frameFor(const Pressable& what) const {
    std::size_t frame = 0;
    for (std::size_t i = _frames.size(); i-- > 1;)
        if (_frames[i].others > 0) {
            frame = i;
            break;
        }
    for (std::size_t i = _frames.size(); i-- > 0;)
        if (_frames[i].changed.count(what)) return std::max(frame, i + 1);
    return frame;
}

void InputPacer::place(std::size_t frame, const std::optional<Pressable>& change,
                       Delivery deliver) {
    Frame& into = _frames[frame];
    if (change) into.changed.insert(*change);
    if (frame == 0 && into.waiting.empty()) {
        deliver();
        return;
    }
    into.waiting.push_back({change, std::move(deliver)});
    if (change) into.heldChanges[*change] = std::prev(into.waiting.end());
    else ++into.others;
}

void InputPacer::dropLastHeldChange(const Pressable& what) {
    for (std::size_t i = _frames.size(); i-- > 1;) {
        Frame& frame = _frames[i];
        const auto held = frame.heldChanges.find(what);
        if (held == frame.heldChanges.end()) continue;
        frame.waiting.erase(held->second);
        frame.heldChanges.erase(held);
        frame.changed.erase(what);
        break;
    }
    moveUpFromLastFrame();
    while (_frames.size() > 1 && _frames.back().waiting.empty()) _frames.pop_back();
}

void InputPacer::moveUpFromLastFrame() {
    if (_frames.size() < 3) return;
    Frame& last = _frames.back();
    Frame& before = _frames[_frames.size() - 2];
    // What came first in the last frame may go a frame earlier, behind what is there, unless
    // its own thing changes in that frame; what comes after it keeps its place behind it.
    while (!last.waiting.empty()) {
        const auto first = last.waiting.begin();
        const std::optional<Pressable> change = first->change;
        if (change && before.changed.count(*change)) return;
        before.waiting.splice(before.waiting.end(), last.waiting, first);
        if (change) {
            last.changed.erase(*change);
            last.heldChanges.erase(*change);
            before.changed.insert(*change);
            before.heldChanges[*change] = first;
        } else {
            --last.others;
            ++before.others;
        }
    }
}

void InputPacer::frameRan() {
    _frames.pop_front();
    if (_frames.empty()) _frames.emplace_back();
    deliverWaiting();
}

void InputPacer::deliverWaiting() {
    // A listener may bring more input meanwhile: it takes its place behind what waits.
    while (!_frames.front().waiting.empty()) {
        Frame& now = _frames.front();
        Held next = std::move(now.waiting.front());
        if (next.change) now.heldChanges.erase(*next.change);
        else --now.others;
        now.waiting.pop_front();
        next.deliver();
    }
}

}  // namespace platform
