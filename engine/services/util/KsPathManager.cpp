/*
 * Holds the running paths for KsPath, advances each active one once per update, and draws them for
 * the debugger only while debug drawing is on. The constructor hooks clear() to the state-switch
 * signal, and destroy() unhooks it by building the same binding.
 */
#include "engine/services/util/KsPathManager.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/services/util/KsPath.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {

platform::Callback<void()> clearListener(KsPathManager* manager) {
    // The listener is bound weakly to the manager. destroy() builds the same binding again to
    // remove it.
    return platform::Callback<void()>::bindWeak(manager, &KsPathManager::clear);
}

bool debugDrawingOn() { return KsG::debugger && KsG::debugger->drawDebug; }

}  // namespace

KsPathManager::KsPathManager() {
    // The manager starts hidden. update() shows it only while debug drawing is on.
    visible = false;
    if (KsG::signals) KsG::signals->stateSwitched->add(clearListener(this));
}

Ref<KsPath> KsPathManager::add(const Ref<KsPath>& path) {
    _paths.push_back(path);
    return path;
}

Ref<KsPath> KsPathManager::remove(const Ref<KsPath>& path, bool) {
    // A path that is not found is returned unchanged. Order is not kept: removing B from [A, B, C,
    // D] leaves [A, D, C].
    auto found = std::find(_paths.begin(), _paths.end(), path);
    if (found == _paths.end()) return path;
    *found = _paths.back();
    _paths.pop_back();
    return path;
}

void KsPathManager::clear() {
    while (!_paths.empty()) {
        // A dropped path that is restarted must be able to rejoin the list.
        if (_paths.back()) _paths.back()->_inManager = false;
        _paths.pop_back();
    }
}

void KsPathManager::update(double elapsed) {
    // The size is read again on every pass, so paths added during the loop are updated too. A
    // removal swaps the last path into the current slot, and that path is not updated in this
    // step.
    for (std::size_t i = 0; i < _paths.size(); ++i) {
        // Held by a local Ref so the path stays alive through its own update even if it is removed
        // meanwhile.
        Ref<KsPath> path = _paths[i];
        if (path && path->active) path->update(elapsed);
    }
    // The plugin list draws only visible plugins: show the paths exactly while debug drawing
    // is on.
    set_visible(debugDrawingOn());
}

void KsPathManager::draw() {
    KsBasic::draw();
    // Nothing is drawn unless debug drawing is on, even if the manager is visible.
    if (!debugDrawingOn()) return;
    for (std::size_t i = 0; i < _paths.size(); ++i) {
        Ref<KsPath> path = _paths[i];
        if (path && !path->ignoreDrawDebug) path->drawDebug();
    }
}

void KsPathManager::destroy() {
    // Clearing the list first resets each path's _inManager flag before the signal is unhooked.
    clear();
    if (KsG::signals) KsG::signals->stateSwitched->remove(clearListener(this));
    KsBasic::destroy();
}

void KsPathManager::registerClass() {
    using M = KsPathManager;
    platform::ClassInfo::define<M>("kestrel.util.KsPathManager")
        .parent<KsBasic>()
        .field("_paths", &M::_paths)
        .method("add", &M::add)
        .method("remove", &M::remove, {platform::Dynamic(false)})
        .method("clear", &M::clear);
}

}  // namespace kestrel
