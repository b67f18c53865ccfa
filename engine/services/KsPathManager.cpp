/*
 * Keeps the list of paths and advances each active one on every step. The list is emptied whenever
 * the global state-switched signal fires. The constructor subscribes to that signal and destroy
 * unsubscribes, each only when KsG::signals exists.
 */
#include "engine/services/KsPathManager.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/services/KsPath.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {

platform::Callback<void()> clearListener(KsPathManager* manager) {
    // The constructor and destroy each build this same weak binding; destroy's copy is what
    // removes the listener that the constructor added.
    return platform::Callback<void()>::bindWeak(manager, &KsPathManager::clear);
}

}  // namespace

KsPathManager::KsPathManager() {
    // Drawn never: a manager only advances its paths.
    visible = false;
    if (KsG::signals) KsG::signals->stateSwitched->add(clearListener(this));
}

Ref<KsPath> KsPathManager::add(const Ref<KsPath>& item) {
    // Null and duplicate paths are ignored, and the argument is returned either way.
    if (item && std::find(_paths.begin(), _paths.end(), item) == _paths.end())
        _paths.push_back(item);
    return item;
}

void KsPathManager::remove(const Ref<KsPath>& item) { std::erase(_paths, item); }

void KsPathManager::clear() { _paths.clear(); }

void KsPathManager::update(double elapsed) {
    // A copy: an update may add or remove paths.
    for (const Ref<KsPath>& item : std::vector<Ref<KsPath>>(_paths)) {
        // Inactive paths stay in the list but are skipped; the finished flag is not checked here.
        if (item->active) item->update(elapsed);
    }
}

void KsPathManager::destroy() {
    clear();
    // Unsubscribes before the base destroy runs.
    if (KsG::signals) KsG::signals->stateSwitched->remove(clearListener(this));
    KsBasic::destroy();
}

void KsPathManager::registerClass() {
    using M = KsPathManager;
    platform::ClassInfo::define<M>("kestrel.util.KsPathManager")
        .parent<KsBasic>()
        .method("add", &M::add)
        .method("remove", &M::remove)
        .method("clear", &M::clear);
}

}  // namespace kestrel
