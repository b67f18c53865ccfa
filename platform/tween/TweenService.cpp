/*
 * Runs every tween and timer from one process-wide list held in a function-local static state. add
 * stamps a handle with the clock time and frame number and appends it. update, driven by the
 * stage's enter-frame listener or called directly, walks the list and advances each handle, which
 * writes eased values and finishes the handle once its runs are used up. finish and stopFields
 * null list slots instead of erasing them, and compact drops the nulls only when no walk is open
 * (updateDepth zero), so indices stay valid while completions re-enter the service.
 */
#include "platform/tween/TweenService.h"

#include <chrono>
#include <cmath>

#include "platform/display/list/Event.h"
#include "platform/display/list/Stage.h"
#include "platform/runtime/Reflect.h"

namespace platform {

namespace {

// tweens may hold null slots between compactions; frame counts update calls; updateDepth counts
// open walks; a null clock means the steady clock is used.
struct ServiceState {
    std::vector<Ref<TweenHandle>> tweens;
    std::uint64_t frame = 0;
    int updateDepth = 0;
    double (*clock)() = nullptr;
};

ServiceState& state() {
    static ServiceState s;
    return s;
}

double steadyClockMs() {
    using namespace std::chrono;
    // The origin is fixed on the first call, so readings are milliseconds since then; only
    // differences between readings matter.
    static const auto origin = steady_clock::now();
    return duration<double, std::milli>(steady_clock::now() - origin).count();
}

double readField(const Ref<Object>& target, const std::string& name) {
    return Reflect::getProperty(Dynamic(target), name).toFloat();
}

void writeField(const Ref<Object>& target, const std::string& name, double value) {
    Reflect::setProperty(Dynamic(target), name, Dynamic(value));
}

// The setter a step of `p` calls on `target`, or null where only the by-name path applies.
const ClassInfo::Setter* objectSetter(const Ref<Object>& target, const std::string& name) {
    // Only a plain object gets a direct setter; a null target or any other Dynamic kind returns
    // null, leaving the by-name path.
    if (!target || Dynamic(target).kind() != Dynamic::Kind::Object) return nullptr;
    const ClassInfo* cls = ClassInfo::of(*target);
    const ClassInfo::Member* member = cls ? cls->findMember(name) : nullptr;
    return member && member->set ? &member->set : nullptr;
}

// A step's write: the same as writeField, without finding the member by name every frame.
void writeStep(TweenHandle::Property& p, const Ref<Object>& target, double value) {
    // The lookup runs once per property, and a null result is kept too, so a member without a
    // setter is never looked up again.
    if (!p.setterLookedUp) {
        p.setter = objectSetter(target, p.name);
        p.setterLookedUp = true;
    }
    if (p.setter) (*p.setter)(*target, Dynamic(value));
    else writeField(target, p.name, value);
}

void writeEnds(TweenHandle::Property& p, const Ref<Object>& target) {
    // Timers have a null target, so nothing is written for them.
    if (target) writeField(target, p.name, p.end);
}

}  // namespace

double TweenService::now() {
    auto& s = state();
    // An injected clock takes precedence over the steady clock.
    return s.clock ? s.clock() : steadyClockMs();
}

void TweenService::setClock(double (*clockMs)()) { state().clock = clockMs; }

void TweenService::attachTo(Stage& stage) {
    stage.addEventListener(Event::ENTER_FRAME, EventListener([](Event*) { update(now()); }));
}

Ref<TweenHandle> TweenService::tween(const Ref<Object>& target, double durationSeconds,
                                     const EndValues& endValues, bool overwrite) {
    std::vector<TweenHandle::Property> properties;
    properties.reserve(endValues.size());
    for (const auto& [name, end] : endValues) properties.push_back({name, 0, end});
    Ref<TweenHandle> handle = Ref<TweenHandle>::adopt(
        new TweenHandle(target, durationSeconds * 1000, std::move(properties)));
    return add(handle, overwrite);
}

Ref<TweenHandle> TweenService::timer(double durationSeconds) {
    // A timer has no target and no properties, so advance only waits out its time and then
    // finishes it.
    return add(Ref<TweenHandle>::adopt(new TweenHandle(nullptr, durationSeconds * 1000, {})),
               false);
}

Ref<TweenHandle> TweenService::add(Ref<TweenHandle> handle, bool overwrite) {
    auto& s = state();
    handle->_createdAtMs = now();
    // update raises the frame number before its walk, so only a walk already running when this
    // handle was added skips it.
    handle->_createdInFrame = s.frame;
    // Older tweens of this target lose the same named fields, with no ends written and no
    // completions. This handle is not in the list yet, so it is unaffected.
    if (overwrite && handle->_target) {
        std::vector<std::string> names;
        for (const auto& p : handle->_properties) names.push_back(p.name);
        if (!names.empty()) stop(handle->_target, names, false, false);
    }
    // A zero or negative duration writes the ends now; a later update finishes the handle and runs
    // its completion.
    if (handle->_durationMs <= 0) {
        for (auto& p : handle->_properties) writeEnds(p, handle->_target);
    }
    s.tweens.push_back(handle);
    return handle;
}

void TweenService::update(double nowMs) {
    auto& s = state();
    ++s.frame;
    ++s.updateDepth;
    // Walk by index and re-read the length: completions may add, stop or reset tweens.
    for (std::size_t i = 0; i < s.tweens.size(); ++i) {
        Ref<TweenHandle> tween = s.tweens[i];
        // Skips cleared slots, finished handles and handles added during this walk.
        if (!tween || tween->_finished || tween->_createdInFrame == s.frame) continue;
        advance(*tween, nowMs);
    }
    // Only the outermost walk compacts, since an inner one would shift the indices of the outer.
    if (--s.updateDepth == 0) compact();
}

void TweenService::advance(TweenHandle& tween, double nowMs) {
    // E.g. created at 1000, with a delay of 500, at 1700 gives 200.
    const double elapsed = nowMs - tween._createdAtMs - tween._delayMs;
    if (elapsed < 0) return;
    if (!tween._started) {
        tween._started = true;
        // Start values are read once, when the delay has passed.
        for (auto& p : tween._properties) p.start = readField(tween._target, p.name);
    }
    const double duration = tween._durationMs;
    if (duration <= 0) {
        finish(tween, true);
        return;
    }
    // Duration 400 and elapsed 900 give 2 whole runs, with 0.25 of the third run done.
    const double runs = std::floor(elapsed / duration);
    const bool endless = tween._repeat < 0;
    const double lastRun = endless ? 0 : tween._repeat;
    double run = runs;
    double fraction = (elapsed - runs * duration) / duration;
    // With repeat 1, runs 2 > 1 means done, and the value is pinned to run 1 at fraction 1. An
    // endless tween is never done.
    const bool done = !endless && runs > lastRun;
    if (done) {
        run = lastRun;
        fraction = 1;
    }
    // Odd runs go backwards when reflecting, so repeat 1 with reflect ends back at the start
    // values.
    const bool backwards = tween._reflect && std::fmod(run, 2) == 1;
    const double eased = tween._easing(backwards ? 1 - fraction : fraction);
    for (auto& p : tween._properties) {
        if (tween._finished) return;  // a setter may have stopped this tween
        // Linear between the start and end values, scaled by the eased fraction, which Back can
        // push outside 0..1.
        writeStep(p, tween._target, p.start + (p.end - p.start) * eased);
    }
    if (done) finish(tween, true);
}

void TweenService::finish(TweenHandle& tween, bool sendEvent) {
    // Guards against running the completion twice.
    if (tween._finished) return;
    tween._finished = true;
    // Clearing the slots may drop the list's reference, so this one keeps the handle alive until
    // the function ends.
    Ref<TweenHandle> keep(&tween);
    auto& s = state();
    for (auto& slot : s.tweens) {
        // The slot is nulled rather than erased, so any open walk keeps its indices.
        if (slot.get() == &tween) slot.reset();
    }
    if (s.updateDepth == 0) compact();
    // Runs after the tween is marked finished, so a completion that stops this target skips this
    // tween.
    if (sendEvent) tween.callCompletion();
    // The target is released only after the completion has run.
    tween._target.reset();
}

void TweenService::stop(const Ref<Object>& target, std::nullptr_t, bool complete, bool sendEvent) {
    stopFields(target, nullptr, complete, sendEvent);
}

void TweenService::stop(const Ref<Object>& target, const std::vector<std::string>& fields,
                        bool complete, bool sendEvent) {
    stopFields(target, &fields, complete, sendEvent);
}

void TweenService::stopFields(const Ref<Object>& target, const std::vector<std::string>* fields,
                              bool complete, bool sendEvent) {
    // A null target stops nothing, so timers cannot be stopped here.
    if (!target) return;
    auto& s = state();
    // Raising the depth keeps finish from compacting the list while this loop indexes it.
    ++s.updateDepth;
    for (std::size_t i = 0; i < s.tweens.size(); ++i) {
        Ref<TweenHandle> tween = s.tweens[i];
        if (!tween || tween->_finished || !(tween->_target == target)) continue;
        if (!fields) {
            if (complete) {
                for (auto& p : tween->_properties) writeEnds(p, target);
            }
            finish(*tween, sendEvent);
            continue;
        }
        bool touched = false;
        for (const auto& name : *fields) {
            if (!tween->hasProperty(name)) continue;
            touched = true;
            if (complete) {
                for (auto& p : tween->_properties)
                    if (p.name == name) writeEnds(p, target);
            }
            tween->removeProperty(name);
        }
        // Finishes only once the last property is gone; otherwise the tween keeps animating its
        // other fields.
        if (touched && tween->_properties.empty()) finish(*tween, sendEvent);
    }
    if (--s.updateDepth == 0) compact();
}

void TweenService::stop(const Ref<Object>& target, const std::string& field, bool complete,
                        bool sendEvent) {
    stop(target, std::vector<std::string>{field}, complete, sendEvent);
}

void TweenService::reset() {
    auto& s = state();
    std::vector<Ref<TweenHandle>> dropped;
    // Swapping the list out leaves any open walk an empty list; the dropped handles are marked
    // finished and release their targets, with no completions called.
    dropped.swap(s.tweens);
    for (auto& tween : dropped) {
        if (!tween) continue;
        tween->_finished = true;
        tween->_target.reset();
    }
    // A reset inside an update leaves the walk an empty list to finish on.
}

void TweenService::compact() {
    // Removes the null slots left by finish and stopFields.
    std::erase_if(state().tweens, [](const Ref<TweenHandle>& t) { return !t; });
}

int TweenService::runningCount() {
    int count = 0;
    for (const auto& t : state().tweens)
        if (t && !t->_finished) ++count;
    return count;
}

}  // namespace platform
