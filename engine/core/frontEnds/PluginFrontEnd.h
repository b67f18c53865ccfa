#pragma once

#include <vector>

#include "engine/core/KsBasic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class ClassInfo;
}

namespace kestrel {

class KsTweenManager;
class KsTimerManager;
class KsPathManager;

// The engine objects updated and drawn every frame besides the current state: the path, timer
// and tween managers, and whatever plugin a game adds. At most one plugin per class name.
class PluginFrontEnd : public platform::Object {
public:
    // Creates the path, timer and tween managers, in that order, and adds them.
    PluginFrontEnd();

    static void registerClass();

    // The plugins in the order they were added.
    std::vector<platform::Ref<KsBasic>> list;

    // Appends the plugin unless one of the same class name is present; returns the argument.
    template <typename T>
    platform::Ref<T> add(const platform::Ref<T>& plugin) {
        addPlugin(plugin);
        return plugin;
    }
    virtual platform::Ref<KsTweenManager> add_kestrel_tweens_KsTweenManager(
        const platform::Ref<KsTweenManager>& plugin);
    virtual platform::Ref<KsTimerManager> add_kestrel_util_KsTimerManager(
        const platform::Ref<KsTimerManager>& plugin);
    virtual platform::Ref<KsPathManager> add_kestrel_util_KsPathManager(
        const platform::Ref<KsPathManager>& plugin);

    // The first plugin that is an instance of the class (subclasses included), or null.
    virtual platform::Ref<KsBasic> get(const platform::ClassInfo* type);
    template <typename T>
    platform::Ref<T> get() {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (auto found = list[i].template as<T>()) return found;
        }
        return nullptr;
    }

    // Takes out the last entry that is this very plugin; returns the argument.
    virtual platform::Ref<KsBasic> remove(const platform::Ref<KsBasic>& plugin);
    // Takes out every plugin that is an instance of the class; true when one was removed.
    virtual bool removeType(const platform::ClassInfo* type);
    template <typename T>
    bool removeType() {
        bool removed = false;
        for (std::size_t i = list.size(); i-- > 0;) {
            if (i < list.size() && list[i].template as<T>()) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
        return removed;
    }

    // Updates the existing, active plugins in list order.
    virtual void update(double elapsed);
    // Draws the existing, visible plugins in list order.
    virtual void draw();

private:
    void addPlugin(const platform::Ref<KsBasic>& plugin);
};

}  // namespace kestrel
