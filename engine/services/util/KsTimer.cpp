#include "engine/services/util/KsTimer.h"

#include <cmath>

#include "engine/services/util/KsTimerManager.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

Ref<KsTimerManager> KsTimer::manager;

KsTimer::KsTimer(std::optional<double> time_, TimerCallback callback, int loops_) {
    if (time_) KsTimer::start(*time_, std::move(callback), loops_);
}

void KsTimer::destroy() { onComplete = nullptr; }

Ref<KsTimer> KsTimer::start(double time_, TimerCallback callback, int loops_) {
    Ref<KsTimer> self(this);
    if (manager && !_inManager) {
        manager->add(self);
        _inManager = true;
    }
    active = true;
    finished = false;
    time = std::abs(time_);
    loops = std::abs(loops_);
    onComplete = std::move(callback);
    _timeCounter = 0;
    _loopsCounter = 0;
    return self;
}

Ref<KsTimer> KsTimer::reset(double newTime) {
    if (newTime < 0) newTime = time;
    return start(newTime, onComplete, loops);
}

void KsTimer::cancel() {
    finished = true;
    active = false;
    if (manager && _inManager) {
        manager->remove(Ref<KsTimer>(this));
        _inManager = false;
    }
}

void KsTimer::update(double elapsed) {
    Ref<KsTimer> self(this);
    // A time that is no number of seconds (an update called by name with one typed in the
    // console) is not counted: it would leave the counter unusable for good.
    if (!std::isfinite(elapsed)) return;
    _timeCounter += elapsed;
    int fired = 0;
    while (_timeCounter >= time && active && !finished) {
        if (fired == MAX_LOOPS_PER_UPDATE) {
            passOverLoopsBeyondOneUpdate();
            break;
        }
        _timeCounter -= time;
        _loopsCounter++;
        ++fired;
        // A copy: the callback may replace itself (a restart with another callback).
        if (TimerCallback callback = onComplete) callback(self);
        if (loops > 0 && _loopsCounter >= loops) {
            cancel();
        } else if (time <= 0 && loops == 0) {
            // An endless timer of no length (or a negative one set by name) would fire forever:
            // once per update is enough.
            break;
        }
    }
}

void KsTimer::passOverLoopsBeyondOneUpdate() {
    // A counted timer keeps its loops for the next updates; an endless one lets go of the
    // time they stood for.
    if (loops > 0) return;
    _timeCounter = std::isfinite(_timeCounter) && time > 0 ? std::fmod(_timeCounter, time) : 0;
}

double KsTimer::get_timeLeft() { return time - _timeCounter; }
double KsTimer::get_elapsedTime() { return _timeCounter; }
int KsTimer::get_loopsLeft() { return loops - _loopsCounter; }
int KsTimer::get_elapsedLoops() { return _loopsCounter; }
double KsTimer::get_progress() { return time > 0 ? _timeCounter / time : 0; }

void KsTimer::registerClass() {
    using T = KsTimer;
    const platform::Dynamic none;
    platform::ClassInfo::define<T>("kestrel.util.KsTimer")
        .field("time", &T::time)
        .field("loops", &T::loops)
        .field("active", &T::active)
        .field("finished", &T::finished)
        .field("onComplete", &T::onComplete)
        .field("_timeCounter", &T::_timeCounter)
        .field("_loopsCounter", &T::_loopsCounter)
        .field("_inManager", &T::_inManager)
        .property("timeLeft", &T::get_timeLeft)
        .property("elapsedTime", &T::get_elapsedTime)
        .property("loopsLeft", &T::get_loopsLeft)
        .property("elapsedLoops", &T::get_elapsedLoops)
        .property("progress", &T::get_progress)
        .staticField("manager", &T::manager)
        .method("destroy", &T::destroy)
        .method("start", &T::start, {platform::Dynamic(1.0), none, platform::Dynamic(1)})
        .method("reset", &T::reset, {platform::Dynamic(-1.0)})
        .method("cancel", &T::cancel)
        .method("update", &T::update)
        .method("get_timeLeft", &T::get_timeLeft)
        .method("get_elapsedTime", &T::get_elapsedTime)
        .method("get_loopsLeft", &T::get_loopsLeft)
        .method("get_elapsedLoops", &T::get_elapsedLoops)
        .method("get_progress", &T::get_progress)
        .constructor<std::optional<double>, TimerCallback, int>({none, none, platform::Dynamic(1)});
}

}  // namespace kestrel
