/*
 * Manages the plugins that the game updates and draws each frame beside the current state. The
 * constructor creates the path, timer and tween managers, stores each in its class's static
 * manager slot and adds it, so those three come first in update and draw order. Adding goes
 * through addPlugin, which drops nulls and any second plugin of a class name already present. get
 * and removeType match by class, subclasses included, while remove matches one exact reference.
 */
#include "engine/core/frontEnds/PluginFrontEnd.h"

#include "engine/core/KsBasic.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/services/KsTween.h"
#include "engine/services/KsTweenManager.h"
#include "engine/services/util/KsPath.h"
#include "engine/services/util/KsPathManager.h"
#include "engine/services/util/KsTimer.h"
#include "engine/services/util/KsTimerManager.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"

namespace kestrel {

using platform::Ref;

// Every construction assigns fresh managers to the three static slots, replacing any set earlier.
PluginFrontEnd::PluginFrontEnd() {
    // Plugins update and draw in the order they were added: paths, timers, tweens.
    KsPath::manager = platform::make<KsPathManager>();
    add(KsPath::manager);
    KsTimer::manager = platform::make<KsTimerManager>();
    add(KsTimer::manager);
    KsTween::manager = platform::make<KsTweenManager>();
    add(KsTween::manager);
}

void PluginFrontEnd::addPlugin(const Ref<KsBasic>& plugin) {
    // A null plugin is dropped without error.
    if (!plugin) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Compares class names, so a second KsTimerManager is not appended and the one already
        // listed stays in place.
        if (KsStringUtil::sameClassName(platform::Dynamic(list[i]), platform::Dynamic(plugin))) {
            return;
        }
    }
    list.push_back(plugin);
}

Ref<KsTweenManager> PluginFrontEnd::add_kestrel_tweens_KsTweenManager(
    const Ref<KsTweenManager>& plugin) {
    // The template add returns the argument even when a plugin of the same class name kept it out.
    return add(plugin);
}

Ref<KsTimerManager> PluginFrontEnd::add_kestrel_util_KsTimerManager(
    const Ref<KsTimerManager>& plugin) {
    return add(plugin);
}

Ref<KsPathManager> PluginFrontEnd::add_kestrel_util_KsPathManager(
    const Ref<KsPathManager>& plugin) {
    return add(plugin);
}

Ref<KsBasic> PluginFrontEnd::get(const platform::ClassInfo* type) {
    if (!type) return nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The first match in list order wins and null entries are skipped; for example, a subclass
        // instance added earlier is returned for a query on its base class.
        if (list[i] && type->isInstance(*list[i])) return list[i];
    }
    return nullptr;
}

Ref<KsBasic> PluginFrontEnd::remove(const Ref<KsBasic>& plugin) {
    // The walk goes backward, so only the last matching entry is removed; for a plugin that is not
    // listed, the list is unchanged and the argument is still returned.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] == plugin) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return plugin;
}

bool PluginFrontEnd::removeType(const platform::ClassInfo* type) {
    if (!type) return false;
    bool removed = false;
    for (std::size_t i = list.size(); i-- > 0;) {
        // Walking backward lets erase leave the unvisited indices valid, and every match is
        // removed, not only the first.
        if (i < list.size() && list[i] && type->isInstance(*list[i])) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    return removed;
}

void PluginFrontEnd::update(double elapsed) {
    // By index, re-reading the length: a plugin may add or remove plugins while it runs.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Holding a reference keeps the plugin alive during its own update; it runs only when it
        // both exists and is active.
        Ref<KsBasic> plugin = list[i];
        if (plugin && plugin->exists && plugin->active) plugin->update(elapsed);
    }
}

void PluginFrontEnd::draw() {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Ref<KsBasic> plugin = list[i];
        // Drawing checks visible, not active, so an inactive plugin that is visible still draws.
        if (plugin && plugin->exists && plugin->visible) plugin->draw();
    }
}

void PluginFrontEnd::registerClass() {
    using P = PluginFrontEnd;
    using platform::ClassInfo;
    platform::ClassInfo::define<P>("kestrel.system.frontEnds.PluginFrontEnd")
        .field("list", &P::list)
        .method(ClassInfo::genericName("add", "kestrel.tweens.KsTweenManager"),
                &P::add_kestrel_tweens_KsTweenManager)
        .method(ClassInfo::genericName("add", "kestrel.util.KsTimerManager"),
                &P::add_kestrel_util_KsTimerManager)
        .method(ClassInfo::genericName("add", "kestrel.util.KsPathManager"),
                &P::add_kestrel_util_KsPathManager)
        .method("get", static_cast<Ref<KsBasic> (P::*)(const ClassInfo*)>(&P::get))
        .method("remove", &P::remove)
        .method("removeType", static_cast<bool (P::*)(const ClassInfo*)>(&P::removeType))
        .method("update", &P::update)
        .method("draw", &P::draw)
        .noFactory();
}

}  // namespace kestrel
