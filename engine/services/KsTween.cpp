/*
 * Holds the tween clock and the factories that create tweens. Each factory builds a concrete tween
 * from options, sets it up and hands it to the static manager, which then calls update every step
 * and calls finish once a pass has ended. update turns the clock into scale and fires onStart and
 * onUpdate. finish applies the end action of the type: it either ends the tween or rewinds the
 * clock and goes through restart into start. The delay, percent and type setters all rewrite the
 * shared clock fields _secondsSinceStart and _delayToUse, and the Convert specialization maps
 * TweenOptions to and from an anonymous dynamic record field by field.
 */
#include "engine/services/KsTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsObject.h"
#include "engine/core/KsSprite.h"
#include "engine/math/KsPoint.h"
#include "engine/services/KsTweenManager.h"
#include "engine/services/motion/CircularMotion.h"
#include "engine/services/motion/CubicMotion.h"
#include "engine/services/motion/LinearMotion.h"
#include "engine/services/motion/LinearPath.h"
#include "engine/services/motion/QuadMotion.h"
#include "engine/services/motion/QuadPath.h"
#include "engine/services/tweens/AngleTween.h"
#include "engine/services/tweens/ColorTween.h"
#include "engine/services/tweens/NumTween.h"
#include "engine/services/tweens/VarTween.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;
using Options = std::optional<TweenOptions>;

// While this is null the factories still build and return tweens, but addToManagerImpl adds them
// nowhere.
Ref<KsTweenManager> KsTween::manager;

KsTween::KsTween(std::optional<TweenOptions> options) {
    TweenOptions resolved = KsTween::resolveTweenOptions(std::move(options));
    // The qualified call runs this base version, which always fills type, so the dereference has a
    // value.
    KsTween::set_type(*resolved.type);
    onStart = resolved.onStart;
    onUpdate = resolved.onUpdate;
    onComplete = resolved.onComplete;
    ease = resolved.ease;
    // At construction duration is 0, so get_percent gives 0 and set_startDelay leaves the clock at
    // the delay itself (0.5 for a 0.5 s delay); start later resets the clock to 0.
    KsTween::setDelays(resolved.startDelay, resolved.loopDelay);
}

TweenOptions KsTween::resolveTweenOptions(std::optional<TweenOptions> options) {
    // Absent options become a default object, and only a missing type is filled in; every other
    // field passes through as given.
    TweenOptions resolved = options.value_or(TweenOptions{});
    if (!resolved.type) resolved.type = ONESHOT;
    return resolved;
}

Ref<VarTween> KsTween::tween(const Dynamic& target, const Dynamic& values, double duration,
                             const Options& options) {
    // Each factory builds the tween with the options, lets its own tween or setMotion call set it
    // up, and passes the result through addToManager, which returns it with its concrete type.
    return addToManager(platform::make<VarTween>(options)->tween(target, values, duration));
}

Ref<NumTween> KsTween::num(double fromValue, double toValue, double duration,
                           const Options& options, platform::Callback<void(double)> tweenFunction) {
    return addToManager(platform::make<NumTween>(options)->tween(fromValue, toValue, duration,
                                                                 std::move(tweenFunction)));
}

Ref<AngleTween> KsTween::angle(const Ref<KsSprite>& sprite, double fromAngle, double toAngle,
                               double duration, const Options& options) {
    return addToManager(
        platform::make<AngleTween>(options)->tween(fromAngle, toAngle, duration, sprite));
}

Ref<ColorTween> KsTween::color(const Ref<KsSprite>& sprite, double duration, int fromColor,
                               int toColor, const Options& options) {
    return addToManager(
        platform::make<ColorTween>(options)->tween(duration, fromColor, toColor, sprite));
}

Ref<LinearMotion> KsTween::linearMotion(const Ref<KsObject>& object, double fromX, double fromY,
                                        double toX, double toY, double durationOrSpeed,
                                        bool useDuration, const Options& options) {
    auto motion = platform::make<LinearMotion>(options);
    motion->setObject(object);
    return addToManager(motion->setMotion(fromX, fromY, toX, toY, durationOrSpeed, useDuration));
}

Ref<QuadMotion> KsTween::quadMotion(const Ref<KsObject>& object, double fromX, double fromY,
                                    double controlX, double controlY, double toX, double toY,
                                    double durationOrSpeed, bool useDuration,
                                    const Options& options) {
    auto motion = platform::make<QuadMotion>(options);
    motion->setObject(object);
    return addToManager(motion->setMotion(fromX, fromY, controlX, controlY, toX, toY,
                                          durationOrSpeed, useDuration));
}

Ref<CubicMotion> KsTween::cubicMotion(const Ref<KsObject>& object, double fromX, double fromY,
                                      double aX, double aY, double bX, double bY, double toX,
                                      double toY, double duration, const Options& options) {
    auto motion = platform::make<CubicMotion>(options);
    motion->setObject(object);
    return addToManager(motion->setMotion(fromX, fromY, aX, aY, bX, bY, toX, toY, duration));
}

Ref<CircularMotion> KsTween::circularMotion(const Ref<KsObject>& object, double centerX,
                                            double centerY, double radius, double angle,
                                            bool clockwise, double durationOrSpeed,
                                            bool useDuration, const Options& options) {
    auto motion = platform::make<CircularMotion>(options);
    motion->setObject(object);
    return addToManager(motion->setMotion(centerX, centerY, radius, angle, clockwise,
                                          durationOrSpeed, useDuration));
}

Ref<LinearPath> KsTween::linearPath(const Ref<KsObject>& object,
                                    const std::vector<Ref<KsPoint>>* points, double durationOrSpeed,
                                    bool useDuration, const Options& options) {
    // A null points pointer adds none; otherwise the points are added in order, before setObject
    // and setMotion are called.
    auto path = platform::make<LinearPath>(options);
    if (points) {
        for (const Ref<KsPoint>& point : *points) path->addPoint(point->x, point->y);
    }
    path->setObject(object);
    return addToManager(path->setMotion(durationOrSpeed, useDuration));
}

Ref<QuadPath> KsTween::quadPath(const Ref<KsObject>& object,
                                const std::vector<Ref<KsPoint>>* points, double durationOrSpeed,
                                bool useDuration, const Options& options) {
    auto path = platform::make<QuadPath>(options);
    if (points) {
        for (const Ref<KsPoint>& point : *points) path->addPoint(point->x, point->y);
    }
    path->setObject(object);
    return addToManager(path->setMotion(durationOrSpeed, useDuration));
}

void KsTween::addToManagerImpl(const Ref<KsTween>& tween) {
    // With no manager the tween is not listed anywhere, and the call is silently skipped.
    if (manager) manager->add(tween);
}

void KsTween::destroy() {
    // Only the callables are dropped; the clock, type and flags keep their values. The manager's
    // remove calls this after deactivating the tween.
    ease = nullptr;
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
}

void KsTween::update(double elapsed) {
    // The clock counts from the start of the delay: with delay 1 and duration 2, at 1.5 s scale is
    // 0.25, and at 3 s the pass ends with scale forced to 1 (0 when backward).
    _secondsSinceStart += elapsed;
    const double delay = currentDelay();
    // Inside the delay nothing changes, not even scale. At exactly the delay the code goes on with
    // scale 0 but onStart waits, since its test is strict.
    if (delay > _secondsSinceStart) return;

    scale = std::max(_secondsSinceStart - delay, 0.0) / duration;
    // Ease sees the raw progress, and the direction is applied afterwards, so a backward pass
    // gives 1 - ease(p) rather than ease(1 - p).
    if (ease) scale = ease(scale);
    if (backward) scale = 1 - scale;

    // onStart once per pass, before the end test, so a pass ending in one update still has it.
    if (_secondsSinceStart > delay && !_running) {
        _running = true;
        if (TweenCallback callback = onStart) callback(Ref<KsTween>(this));
    }
    // The end test uses the raw clock, not the eased scale, so an ease that overshoots cannot end
    // a pass early; on this final update onUpdate is not called.
    if (_secondsSinceStart >= delay + duration) {
        scale = backward ? 0 : 1;
        finished = true;
        return;
    }
    if (TweenCallback callback = onUpdate) callback(Ref<KsTween>(this));
}

Ref<KsTween> KsTween::start() {
    // The delay for the pass is picked from executions, so a start after a completed pass waits
    // loopDelay instead of startDelay.
    _secondsSinceStart = 0;
    // Cleared before set_active below, so that call cannot run restart and re-enter start.
    _waitingForRestart = false;
    _delayToUse = currentDelay();
    // A zero duration leaves the tween inactive and returns before finished and _running are
    // reset, so the manager never updates it and update never divides by that zero.
    if (duration == 0) {
        set_active(false);
        return Ref<KsTween>(this);
    }
    set_active(true);
    _running = false;
    finished = false;
    return Ref<KsTween>(this);
}

void KsTween::cancel() {
    // self holds a reference to the tween while the manager drops its entry. onComplete is not
    // called, and onEnd marks the tween finished before remove deactivates and destroys it.
    Ref<KsTween> self(this);
    onEnd();
    if (manager) manager->remove(self);
}

void KsTween::finish() {
    Ref<KsTween> self(this);
    // Counted before onComplete, so the callback sees this pass included, and currentDelay
    // switches to loopDelay for the next start.
    executions++;
    // Callbacks are called through copies: one may replace or drop itself (destroy).
    if (TweenCallback callback = onComplete) callback(self);

    const int kind = endKind();
    if (kind == PERSIST || kind == ONESHOT) {
        onEnd();
        // The clock is parked at startDelay + duration. A ONESHOT tween then also leaves the
        // manager, which destroys it.
        _secondsSinceStart = startDelay + duration;
        if (kind == ONESHOT && manager) manager->remove(self);
    } else if (kind == LOOPING || kind == PINGPONG) {
        // The overshoot carries into the next pass: delay 1, duration 2 and clock 3.5 give 1 +
        // fmod(2.5, 2) = 1.5 and scale 0.25. restart then starts at once if the tween is active;
        // otherwise the start waits for set_active.
        _secondsSinceStart = _delayToUse + std::fmod(_secondsSinceStart - _delayToUse, duration);
        scale = std::max(_secondsSinceStart - _delayToUse, 0.0) / duration;
        // Ease is skipped at exactly 0 or 1, so those ends stay unchanged.
        if (ease && scale > 0 && scale < 1) scale = ease(scale);
        if (kind == PINGPONG) {
            // Only the backward flag flips each pass; the BACKWARD bit in type stays as set.
            backward = !backward;
            if (backward) scale = 1 - scale;
        }
        restart();
    }
}

void KsTween::onEnd() {
    // The manager list is left alone here; cancel and finish decide whether to remove the tween.
    set_active(false);
    _running = false;
    finished = true;
}

void KsTween::restart() {
    // An inactive tween only records the request, and set_active(true) later carries it out.
    if (active) {
        start();
    } else {
        _waitingForRestart = true;
    }
}

Ref<KsTween> KsTween::setDelays(std::optional<double> startDelayValue,
                                std::optional<double> loopDelayValue) {
    // Absent delays mean 0. The start delay is set before the loop delay, and each setter rewrites
    // the clock only in its own phase.
    set_startDelay(startDelayValue.value_or(0));
    set_loopDelay(loopDelayValue.value_or(0));
    return Ref<KsTween>(this);
}

double KsTween::set_startDelay(double value) {
    // Negative delays count by their magnitude. Before any completed pass the clock is rebuilt
    // from the progress plus any growth of the delay: duration 2 at percent 0.5, with startDelay
    // raised from 1 to 1.5, gives a clock of 1 + 0.5 = 1.5 and _delayToUse 1.5. A lowered delay
    // adds nothing.
    const double d = std::abs(value);
    if (executions == 0) {
        _secondsSinceStart = duration * get_percent() + std::max(d - startDelay, 0.0);
        _delayToUse = d;
    }
    return startDelay = d;
}

double KsTween::set_loopDelay(double value) {
    // Mirrors set_startDelay, but only takes effect on the clock once a pass has completed, when
    // loopDelay is the delay in use.
    const double d = std::abs(value);
    if (executions > 0) {
        _secondsSinceStart = duration * get_percent() + std::max(d - loopDelay, 0.0);
        _delayToUse = d;
    }
    return loopDelay = d;
}

int KsTween::endKind() const {
    // PERSIST | BACKWARD (17) masks to PERSIST, while LOOPING | PINGPONG (6) is not a single kind.
    const int kind = type & ~BACKWARD;
    // A type mixing several kinds would be finished again on every update; it ends as a
    // one-shot instead.
    const bool single = kind == PERSIST || kind == LOOPING || kind == PINGPONG || kind == ONESHOT;
    return single ? kind : ONESHOT;
}

double KsTween::get_percent() {
    // Before a duration is set there is no progress (and no 0 / 0 in the clock).
    if (duration == 0) return 0;
    // The progress is measured from the current pass's delay and clamped at 0, so percent stays 0
    // until the delay has passed.
    return std::max(_secondsSinceStart - _delayToUse, 0.0) / duration;
}

double KsTween::set_percent(double value) {
    // The inverse of get_percent: 0.5 with duration 2 and delay 1 sets the clock to 2. The value
    // is not clamped, and scale only follows on the next update.
    _secondsSinceStart = duration * value + _delayToUse;
    return value;
}

int KsTween::set_type(int value) {
    // 0 becomes ONESHOT and a bare BACKWARD becomes PERSIST | BACKWARD, so neither case is left
    // without a kind bit.
    if (value == 0) value = ONESHOT;
    else if (value == BACKWARD) value = PERSIST | BACKWARD;
    // backward follows the BACKWARD bit, which replaces any flip an earlier PINGPONG pass made.
    backward = (value & BACKWARD) != 0;
    return type = value;
}

bool KsTween::set_active(bool value) {
    active = value;
    // A pending restart runs on either change; restart starts the tween only if it is now active
    // and otherwise keeps the request pending.
    if (_waitingForRestart) restart();
    return active;
}

void KsTween::registerClass() {
    using T = KsTween;
    using V = std::vector<Ref<KsPoint>>;
    // The path factories by name take their points as an array, null meaning none.
    auto linearPathByName = +[](const Ref<KsObject>& object, const std::optional<V>& points,
                                double durationOrSpeed, bool useDuration, const Options& options) {
        return T::linearPath(object, points ? &*points : nullptr, durationOrSpeed, useDuration,
                             options);
    };
    auto quadPathByName = +[](const Ref<KsObject>& object, const std::optional<V>& points,
                              double durationOrSpeed, bool useDuration, const Options& options) {
        return T::quadPath(object, points ? &*points : nullptr, durationOrSpeed, useDuration,
                           options);
    };
    // The null default used for each optional parameter left out by name.
    const Dynamic none;
    // Default lists fill trailing parameters: tween gets duration 1 and no options, and color gets
    // duration 1, both colors 0 and no options.
    platform::ClassInfo::define<T>("kestrel.tweens.KsTween")
        .property("active", &T::get_active, &T::set_active, &T::active)
        .field("duration", &T::duration)
        .field("ease", &T::ease)
        .field("onStart", &T::onStart)
        .field("onUpdate", &T::onUpdate)
        .field("onComplete", &T::onComplete)
        .property("type", &T::get_type, &T::set_type, &T::type)
        .field("finished", &T::finished)
        .field("scale", &T::scale)
        .field("backward", &T::backward)
        .field("executions", &T::executions)
        .property("startDelay", &T::get_startDelay, &T::set_startDelay, &T::startDelay)
        .property("loopDelay", &T::get_loopDelay, &T::set_loopDelay, &T::loopDelay)
        .field("_secondsSinceStart", &T::_secondsSinceStart)
        .field("_delayToUse", &T::_delayToUse)
        .field("_running", &T::_running)
        .field("_waitingForRestart", &T::_waitingForRestart)
        .property("percent", &T::get_percent, &T::set_percent)
        .method("resolveTweenOptions", &T::resolveTweenOptions)
        .method("destroy", &T::destroy)
        .method("update", &T::update)
        .method("start", &T::start)
        .method("cancel", &T::cancel)
        .method("finish", &T::finish)
        .method("onEnd", &T::onEnd)
        .method("restart", &T::restart)
        .method("setDelays", &T::setDelays, {none, none})
        .method("set_startDelay", &T::set_startDelay)
        .method("set_loopDelay", &T::set_loopDelay)
        .method("get_percent", &T::get_percent)
        .method("set_percent", &T::set_percent)
        .method("set_type", &T::set_type)
        .method("set_active", &T::set_active)
        .staticField("PERSIST", &T::PERSIST)
        .staticField("LOOPING", &T::LOOPING)
        .staticField("PINGPONG", &T::PINGPONG)
        .staticField("ONESHOT", &T::ONESHOT)
        .staticField("BACKWARD", &T::BACKWARD)
        .staticField("manager", &T::manager)
        .staticMethod("tween", &T::tween, {Dynamic(1.0), none})
        .staticMethod("num", &T::num, {Dynamic(1.0), none, none})
        .staticMethod("angle", &T::angle, {Dynamic(1.0), none})
        .staticMethod("color", &T::color, {Dynamic(1.0), Dynamic(0), Dynamic(0), none})
        .staticMethod("linearMotion", &T::linearMotion, {Dynamic(1.0), Dynamic(true), none})
        .staticMethod("quadMotion", &T::quadMotion, {Dynamic(1.0), Dynamic(true), none})
        .staticMethod("cubicMotion", &T::cubicMotion, {Dynamic(1.0), none})
        .staticMethod("circularMotion", &T::circularMotion, {Dynamic(1.0), Dynamic(true), none})
        .staticMethod("linearPath", linearPathByName, {Dynamic(1.0), Dynamic(true), none})
        .staticMethod("quadPath", quadPathByName, {Dynamic(1.0), Dynamic(true), none})
        .constructor<Options>({none});
}

}  // namespace kestrel

namespace platform {

Dynamic Convert<kestrel::TweenOptions>::to(const kestrel::TweenOptions& options) {
    // Each field goes through the converter for its own type, so the record holds exactly the
    // seven option names.
    return Dynamic::anon({{"type", Convert<std::optional<int>>::to(options.type)},
                          {"ease", Convert<kestrel::EaseFunction>::to(options.ease)},
                          {"onStart", Convert<kestrel::TweenCallback>::to(options.onStart)},
                          {"onUpdate", Convert<kestrel::TweenCallback>::to(options.onUpdate)},
                          {"onComplete", Convert<kestrel::TweenCallback>::to(options.onComplete)},
                          {"startDelay", Convert<std::optional<double>>::to(options.startDelay)},
                          {"loopDelay", Convert<std::optional<double>>::to(options.loopDelay)}});
}

kestrel::TweenOptions Convert<kestrel::TweenOptions>::from(const Dynamic& value) {
    kestrel::TweenOptions options;
    // A null value yields default options with nothing read from it; resolveTweenOptions later
    // gives them the ONESHOT type.
    if (value.isNull()) return options;
    auto read = [&](const char* name) { return Reflect::getProperty(value, name); };
    options.type = Convert<std::optional<int>>::from(read("type"));
    options.ease = Convert<kestrel::EaseFunction>::from(read("ease"));
    options.onStart = Convert<kestrel::TweenCallback>::from(read("onStart"));
    options.onUpdate = Convert<kestrel::TweenCallback>::from(read("onUpdate"));
    options.onComplete = Convert<kestrel::TweenCallback>::from(read("onComplete"));
    options.startDelay = Convert<std::optional<double>>::from(read("startDelay"));
    options.loopDelay = Convert<std::optional<double>>::from(read("loopDelay"));
    return options;
}

}  // namespace platform
