/*
 * Holds the timers that KsTimer::start adds and KsTimer::cancel removes, and advances each of them
 * on every engine step by the step's elapsed time. The constructor subscribes clear to the
 * state-switch signal, and destroy unsubscribes it before the base class is destroyed. Clearing
 * resets each timer's _inManager flag, so a later start adds that timer to the list again.
 */
#include "engine/services/util/KsTimerManager.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/services/util/KsTimer.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {

platform::Callback<void()> clearListener(KsTimerManager* manager) {
    return platform::Callback<void()>::bindWeak(manager, &KsTimerManager::clear);
}

}  // namespace

KsTimerManager::KsTimerManager() {
    // Never drawn: a manager only advances its timers.
    visible = false;
    if (KsG::signals) KsG::signals->stateSwitched->add(clearListener(this));
}

void KsTimerManager::add(const Ref<KsTimer>& timer) { _timers.push_back(timer); }

void KsTimerManager::remove(const Ref<KsTimer>& timer) {
    auto found = std::find(_timers.begin(), _timers.end(), timer);
    if (found == _timers.end()) return;
    *found = _timers.back();
    _timers.pop_back();
}

void KsTimerManager::clear() {
    while (!_timers.empty()) {
        // A dropped timer that is started again must be able to rejoin the list.
        _timers.back()->_inManager = false;
        _timers.pop_back();
    }
}

void KsTimerManager::update(double elapsed) {
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        // Held by a local reference, so the timer stays alive even if its own callback removes it
        // from the list.
        Ref<KsTimer> timer = _timers[i];
        // Inactive and finished timers are skipped, and so is a timer whose time was set negative
        // by name.
        if (timer->active && !timer->finished && timer->time >= 0) timer->update(elapsed);
    }
}

void KsTimerManager::destroy() {
    clear();
    if (KsG::signals) KsG::signals->stateSwitched->remove(clearListener(this));
    KsBasic::destroy();
}

void KsTimerManager::registerClass() {
    using M = KsTimerManager;
    platform::ClassInfo::define<M>("kestrel.util.KsTimerManager")
        .parent<KsBasic>()
        .field("_timers", &M::_timers)
        .method("add", &M::add)
        .method("remove", &M::remove)
        .method("clear", &M::clear);
}

}  // namespace kestrel
