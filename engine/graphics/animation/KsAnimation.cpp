#include "engine/graphics/animation/KsAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsG.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/math/KsRandom.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {

// Beyond two rounds of positions (`round` seconds each), every further round ends where it began:
// a looped animation comes back to the same position, a once-through one stays at its end. A
// huge time (a large time scale, a value typed in the console) keeps one round and the rest, so
// that the positions are not passed one at a time without end.
double withoutWholeRounds(double timer, double round) {
    if (timer <= 2 * round) return timer;
    return round + std::fmod(timer, round);
}

}  // namespace

KsAnimation::KsAnimation(KsAnimationController* Parent, std::optional<std::string> Name,
                         platform::Ref<KsFrameList> Frames, int FrameRate, bool Looped)
    : KsBaseAnimation(Parent, std::move(Name)) {
    set_frameRate(FrameRate);
    _frames = std::move(Frames);
    looped = Looped;
}

void KsAnimation::registerClass() {
    platform::ClassInfo::define<KsAnimation>("kestrel.animation.KsAnimation")
        .parent<KsBaseAnimation>()
        .property("frameRate", &KsAnimation::get_frameRate, &KsAnimation::set_frameRate,
                  &KsAnimation::frameRate)
        .property("curFrame", &KsAnimation::get_curFrame, &KsAnimation::set_curFrame,
                  &KsAnimation::curFrame)
        .property("numFrames", &KsAnimation::get_numFrames)
        .field("delay", &KsAnimation::delay)
        .field("finished", &KsAnimation::finished)
        .field("paused", &KsAnimation::paused)
        .field("looped", &KsAnimation::looped)
        .field("reversed", &KsAnimation::reversed)
        .field("_frames", &KsAnimation::_frames)
        .field("_frameTimer", &KsAnimation::_frameTimer)
        .method("play", &KsAnimation::play,
                {platform::Dynamic(false), platform::Dynamic(false), platform::Dynamic(0)})
        .method("restart", &KsAnimation::restart)
        .method("stop", &KsAnimation::stop)
        .method("set_frameRate", &KsAnimation::set_frameRate)
        .method("set_curFrame", &KsAnimation::set_curFrame)
        .method("get_numFrames", &KsAnimation::get_numFrames)
        .noFactory();
}

void KsAnimation::destroy() {
    _frames = nullptr;
    name.reset();
    KsBaseAnimation::destroy();
}

platform::Ref<KsBaseAnimation> KsAnimation::clone(KsAnimationController* Parent) {
    return platform::make<KsAnimation>(Parent, name, _frames, frameRate, looped);
}

void KsAnimation::play(bool Force, bool Reversed, int Frame) {
    if (!Force && (looped || !finished) && reversed == Reversed) {
        // Resume where it was: the timer is kept and the start frame is ignored.
        finished = false;
        paused = false;
        set_curFrame(curFrame);
        return;
    }
    _frameTimer = 0;
    reversed = Reversed;
    paused = false;
    int start = Frame;
    if (start >= 0) {
        start = std::min(start, last());
        if (reversed) start = last() - start;
    }
    finished = delay <= 0 || (!reversed && start == last()) || (reversed && start == 0);
    if (start < 0) start = randomPosition();
    set_curFrame(start);
}

void KsAnimation::restart() { play(true, reversed); }

void KsAnimation::stop() {
    finished = true;
    paused = true;
}

void KsAnimation::update(double elapsed) {
    if (delay <= 0 || (!looped && finished) || paused) return;
    // A time that is no number of seconds (an update called by name with one typed in the
    // console) passes no position, and leaves the timer usable.
    if (!std::isfinite(elapsed)) return;
    _frameTimer += elapsed;
    _frameTimer = withoutWholeRounds(_frameTimer, delay * std::max(last() + 1, 1));
    while (_frameTimer > delay) {
        _frameTimer -= delay;
        set_curFrame(nextPosition());
    }
}

int KsAnimation::nextPosition() const {
    if (looped) {
        int end = reversed ? 0 : last();
        if (curFrame == end) return reversed ? last() : 0;
    }
    return reversed ? curFrame - 1 : curFrame + 1;
}

int KsAnimation::set_frameRate(int value) {
    delay = 0;
    frameRate = value;
    if (value > 0) delay = 1.0 / value;
    return value;
}

int KsAnimation::set_curFrame(int Frame) {
    int fromStart = reversed ? last() - Frame : Frame;
    if (fromStart < 0) {
        curFrame = randomPosition();
    } else if (looped || fromStart < last()) {
        curFrame = Frame;
    } else {
        finished = true;
        curFrame = reversed ? 0 : last();
    }
    int shown = 0;
    if (_frames && curFrame >= 0 && curFrame < _frames->length()) shown = _frames->get(curFrame);
    set_curIndex(shown);
    return Frame;
}

int KsAnimation::get_numFrames() const { return _frames ? _frames->length() : 0; }

int KsAnimation::randomPosition() const {
    // An empty list has no position to pick; stay at 0.
    if (last() < 0) return 0;
    return KsG::random ? KsG::random->int_(0, last()) : 0;
}

}  // namespace kestrel
