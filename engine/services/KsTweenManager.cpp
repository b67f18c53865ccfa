#include "engine/services/KsTweenManager.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/services/KsTween.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

namespace {

platform::Callback<void()> clearListener(KsTweenManager* manager) {
    return platform::Callback<void()>::bindWeak(manager, &KsTweenManager::clear);
}

}  // namespace

KsTweenManager::KsTweenManager() {
    // Drawn never: a manager only advances its tweens.
    visible = false;
    if (KsG::signals) KsG::signals->stateSwitched->add(clearListener(this));
}

Ref<KsTween> KsTweenManager::add(const Ref<KsTween>& item) {
    if (item && std::find(_tweens.begin(), _tweens.end(), item) == _tweens.end())
        _tweens.push_back(item);
    return item;
}

void KsTweenManager::remove(const Ref<KsTween>& item) { std::erase(_tweens, item); }

void KsTweenManager::clear() { _tweens.clear(); }

void KsTweenManager::update(double elapsed) {
    // A copy: an update may add or remove tweens.
    for (const Ref<KsTween>& item : std::vector<Ref<KsTween>>(_tweens)) {
        if (item->active) item->update(elapsed);
    }
}

void KsTweenManager::destroy() {
    clear();
    if (KsG::signals) KsG::signals->stateSwitched->remove(clearListener(this));
    KsBasic::destroy();
}

void KsTweenManager::registerClass() {
    using M = KsTweenManager;
    platform::ClassInfo::define<M>("kestrel.tweens.KsTweenManager")
        .parent<KsBasic>()
        .method("add", &M::add)
        .method("remove", &M::remove)
        .method("clear", &M::clear);
}

}  // namespace kestrel
