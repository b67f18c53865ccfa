/*
 * Keeps a list of timers without duplicates and advances each active one on every update call. The
 * constructor subscribes a weakly bound clear to the state-switch signal, so switching states
 * empties the list. destroy clears the list and unsubscribes before the base teardown runs.
 */
#include "engine/services/KsTimerManager.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/services/KsTimer.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {

// The constructor and destroy both build their listener here, so the one they add and the one they
// remove are made the same way.
platform::Callback<void()> clearListener(KsTimerManager* manager) {
    return platform::Callback<void()>::bindWeak(manager, &KsTimerManager::clear);
}

}  // namespace

KsTimerManager::KsTimerManager() {
    // Drawn never: a manager only advances its timers.
    visible = false;
    if (KsG::signals) KsG::signals->stateSwitched->add(clearListener(this));
}

Ref<KsTimer> KsTimerManager::add(const Ref<KsTimer>& item) {
    // Null items and items already listed are ignored, yet the item is still returned, so a caller
    // can chain on it.
    if (item && std::find(_timers.begin(), _timers.end(), item) == _timers.end())
        _timers.push_back(item);
    return item;
}

void KsTimerManager::remove(const Ref<KsTimer>& item) { std::erase(_timers, item); }

void KsTimerManager::clear() { _timers.clear(); }

void KsTimerManager::update(double elapsed) {
    // A copy: an update may add or remove timers.
    for (const Ref<KsTimer>& item : std::vector<Ref<KsTimer>>(_timers)) {
        // Inactive timers stay listed but are skipped; the copy also holds a reference to each
        // visited timer during its own update.
        if (item->active) item->update(elapsed);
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
        .method("add", &M::add)
        .method("remove", &M::remove)
        .method("clear", &M::clear);
}

}  // namespace kestrel
