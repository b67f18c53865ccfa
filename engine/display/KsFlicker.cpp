/*
 * Runs blink effects on objects. The static flicker call takes a flicker from the pool, starts it
 * on the target and binds the target to it in `_boundObjects`. Each run owns a new engine timer
 * that calls flickerProgress once per interval to toggle visibility. After the last loop it sets
 * the end visibility, calls back and releases, which unbinds the object and pools the flicker.
 * stopFlickering and a forced restart instead stop the flicker, which cancels the timer and shows
 * the object before the same release.
 */
#include "engine/display/KsFlicker.h"

#include <climits>

#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/math/util/KsPool.h"
#include "engine/services/util/KsTimer.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;

// Static state shared by all flickers: the pool they come from, and a map from each bound object
// to the flicker running on it.
Ref<KsPool<KsFlicker>> KsFlicker::_pool;
std::unordered_map<const KsObject*, Ref<KsFlicker>> KsFlicker::_boundObjects;

KsFlicker::~KsFlicker() = default;

void KsFlicker::initClass() {
    _pool = platform::make<KsPool<KsFlicker>>();
    _boundObjects.clear();
}

KsPool<KsFlicker>& KsFlicker::pool() {
    // Made on first use if initClass has not run.
    if (!_pool) _pool = platform::make<KsPool<KsFlicker>>();
    return *_pool;
}

namespace {
// Whole intervals in the duration, kept within the Int range; 0 repeats without end.
int loopCount(double duration, double interval) {
    // Example: a duration of 1 with an interval of 0.25 gives 4 loops, so the object is hidden,
    // shown, hidden, shown, and then set to the end visibility.
    const double ratio = duration / interval;
    if (ratio >= INT_MAX) return INT_MAX;
    if (ratio <= INT_MIN) return INT_MIN + 1;
    return platform::toInt(ratio);
}
}  // namespace

void KsFlicker::flicker(const Ref<KsObject>& target, double Duration, double Interval,
                        bool EndVisibility, bool ForceRestart, FlickerCallback CompletionCallback,
                        FlickerCallback ProgressCallback) {
    // A copy: the caller may pass a flicker's own `object`, which stopping that flicker clears.
    const Ref<KsObject> Object = target;
    if (isFlickering(Object)) {
        if (!ForceRestart) return;
        // Stopping first shows the object and unbinds it, so the new flicker starts from a visible
        // object.
        stopFlickering(Object);
    }
    // Example: an interval of 0 with a step length of 1/60 toggles once per step; a step length of
    // 0 falls through to MIN_INTERVAL below.
    if (Interval <= 0) Interval = KsG::elapsed;
    if (!(Interval >= MIN_INTERVAL)) Interval = MIN_INTERVAL;  // also catches NaN

    const Ref<KsFlicker> flicker = pool().get();
    flicker->start(Object, Duration, Interval, EndVisibility, std::move(CompletionCallback),
                   std::move(ProgressCallback));
    // Bound only after start, keyed by the object's address, which isFlickering and stopFlickering
    // look up.
    _boundObjects[Object.get()] = flicker;
}

bool KsFlicker::isFlickering(const Ref<KsObject>& Object) {
    return _boundObjects.find(Object.get()) != _boundObjects.end();
}

void KsFlicker::stopFlickering(const Ref<KsObject>& target) {
    const Ref<KsObject> Object = target;
    const auto found = _boundObjects.find(Object.get());
    if (found == _boundObjects.end()) return;
    // The flicker is copied out, because stop releases it and erases this very map entry.
    const Ref<KsFlicker> flicker = found->second;
    flicker->stop();
}

void KsFlicker::destroy() {
    object = nullptr;
    timer = nullptr;
    completionCallback = nullptr;
    progressCallback = nullptr;
}

void KsFlicker::start(const Ref<KsObject>& Object, double Duration, double Interval,
                      bool EndVisibility, FlickerCallback CompletionCallback,
                      FlickerCallback ProgressCallback) {
    object = Object;
    duration = Duration;
    interval = Interval;
    endVisibility = EndVisibility;
    completionCallback = std::move(CompletionCallback);
    progressCallback = std::move(ProgressCallback);
    timer = platform::make<KsTimer>();
    // Each start makes a new timer, so flickerProgress can spot a restarted run by comparing
    // `timer` with the timer that called it.
    timer->start(interval, TimerCallback::bind(this, &KsFlicker::flickerProgress),
                 loopCount(duration, interval));
}

void KsFlicker::stop() {
    if (timer) timer->cancel();
    if (object) object->set_visible(true);
    release();
}

void KsFlicker::release() {
    const Ref<KsFlicker> self(this);  // the registry may hold the last reference
    if (object) _boundObjects.erase(object.get());
    pool().put(self);
}

void KsFlicker::flickerProgress(const Ref<KsTimer>& Timer) {
    // Keeps this flicker alive through callbacks that stop it and drop the registry's reference.
    const Ref<KsFlicker> self(this);
    if (!object) return;
    object->set_visible(!object->visible);
    // Called through copies: a callback that restarts the flicker replaces the stored one.
    if (const FlickerCallback progress = progressCallback) progress(self);
    // A callback may stop this flicker, or stop it and start it afresh on another timer; the
    // old timer's last interval must then not end the new run.
    if (timer != Timer) return;
    // A loop count of 0 never completes, so a flicker with zero duration toggles until stopped.
    if (Timer->loops > 0 && Timer->get_elapsedLoops() == Timer->loops) {
        object->set_visible(endVisibility);
        if (const FlickerCallback completion = completionCallback) completion(self);
        // Checked again: a completion callback that restarts the flicker on its object gets a new
        // timer, and releasing now would unbind that new run.
        if (timer == Timer) release();
    }
}

void KsFlicker::registerClass() {
    using platform::Dynamic;
    using F = KsFlicker;
    KsPool<KsFlicker>::registerClass("kestrel.util.KsPool_kestrel_effects_KsFlicker");
    platform::ClassInfo::define<KsFlicker>("kestrel.effects.KsFlicker")
        .field("object", &F::object)
        .field("endVisibility", &F::endVisibility)
        .field("timer", &F::timer)
        .field("completionCallback", &F::completionCallback)
        .field("progressCallback", &F::progressCallback)
        .field("duration", &F::duration)
        .field("interval", &F::interval)
        .method("destroy", &F::destroy)
        .method("start", &F::start)
        .method("stop", &F::stop)
        .method("release", &F::release)
        .method("flickerProgress", &F::flickerProgress)
        .staticField("_pool", &F::_pool)
        .staticMethod(
            "flicker", &F::flicker,
            {Dynamic(1.0), Dynamic(0.04), Dynamic(true), Dynamic(true), Dynamic(), Dynamic()})
        .staticMethod("isFlickering", &F::isFlickering)
        .staticMethod("stopFlickering", &F::stopFlickering);
}

}  // namespace kestrel
