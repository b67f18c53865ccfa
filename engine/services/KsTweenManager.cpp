/*
 * Holds the list of tweens and drives them. update calls update on each active tween and collects
 * those that reached their end, then calls finish on them after the loop; finish may call back
 * into remove, which moves the last entry into the freed slot. A weakly bound clear is subscribed
 * to the state-switch signal in the constructor and unsubscribed in destroy. registerClass exposes
 * the generic add under a generated name per tween kind, each with start defaulting to false.
 */
#include "engine/services/KsTweenManager.h"

#include <algorithm>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SignalFrontEnd.h"
#include "engine/services/KsTween.h"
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

namespace kestrel {

using platform::Ref;

namespace {

platform::Callback<void()> clearListener(KsTweenManager* manager) {
    return platform::Callback<void()>::bindWeak(manager, &KsTweenManager::clear);
}

}  // namespace

KsTweenManager::KsTweenManager() {
    set_visible(false);
    if (KsG::signals) KsG::signals->stateSwitched->add(clearListener(this));
}

Ref<KsTween> KsTweenManager::add(const Ref<KsTween>& tween, bool start) {
    // The factories reach this through addToManagerImpl with start left false, because their
    // set-up already started the tween.
    if (!tween) return nullptr;
    _tweens.push_back(tween);
    if (start) tween->start();
    return tween;
}

Ref<KsTween> KsTweenManager::remove(const Ref<KsTween>& tween) {
    if (!tween) return nullptr;
    // A tween not in the list is still deactivated and destroyed.
    tween->set_active(false);
    tween->destroy();
    auto found = std::find(_tweens.begin(), _tweens.end(), tween);
    if (found != _tweens.end()) {
        *found = _tweens.back();
        _tweens.pop_back();
    }
    return tween;
}

void KsTweenManager::clear() {
    while (!_tweens.empty()) remove(Ref<KsTween>(_tweens.front()));
}

void KsTweenManager::update(double elapsed) {
    std::vector<Ref<KsTween>> finishedTweens;
    // Indexing by position lets the list grow during the walk, and tweens added by callbacks are
    // reached in the same pass. The local Ref keeps each tween alive if a callback removes it.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        Ref<KsTween> tween = _tweens[i];
        if (!tween->active) continue;
        tween->update(elapsed);
        if (tween->finished) finishedTweens.push_back(tween);
    }
    // A tween removed by an earlier finish in this loop still gets its own finish call, since the
    // vector holds it.
    for (const Ref<KsTween>& tween : finishedTweens) tween->finish();
}

void KsTweenManager::destroy() {
    KsBasic::destroy();
    if (KsG::signals) KsG::signals->stateSwitched->remove(clearListener(this));
}

void KsTweenManager::registerClass() {
    using M = KsTweenManager;
    using platform::ClassInfo;
    // Each {false} makes start default to false for that kind's add.
    platform::ClassInfo::define<M>("kestrel.tweens.KsTweenManager")
        .parent<KsBasic>()
        .field("_tweens", &M::_tweens)
        .method(ClassInfo::genericName("add", "kestrel.tweens.motion.QuadPath"), &M::add<QuadPath>,
                {false})
        .method(ClassInfo::genericName("add", "kestrel.tweens.motion.LinearPath"),
                &M::add<LinearPath>, {false})
        .method(ClassInfo::genericName("add", "kestrel.tweens.motion.CircularMotion"),
                &M::add<CircularMotion>, {false})
        .method(ClassInfo::genericName("add", "kestrel.tweens.motion.CubicMotion"),
                &M::add<CubicMotion>, {false})
        .method(ClassInfo::genericName("add", "kestrel.tweens.motion.QuadMotion"),
                &M::add<QuadMotion>, {false})
        .method(ClassInfo::genericName("add", "kestrel.tweens.motion.LinearMotion"),
                &M::add<LinearMotion>, {false})
        .method(ClassInfo::genericName("add", "kestrel.tweens.misc.ColorTween"),
                &M::add<ColorTween>, {false})
        .method(ClassInfo::genericName("add", "kestrel.tweens.misc.AngleTween"),
                &M::add<AngleTween>, {false})
        .method(ClassInfo::genericName("add", "kestrel.tweens.misc.NumTween"), &M::add<NumTween>,
                {false})
        .method(ClassInfo::genericName("add", "kestrel.tweens.misc.VarTween"), &M::add<VarTween>,
                {false})
        .method("remove", &M::remove)
        .method("clear", &M::clear);
}

}  // namespace kestrel
