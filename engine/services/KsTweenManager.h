#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/KsBasic.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsTween;

// Owns every engine tween and advances the active ones once per engine step; a plugin created
// by the plugin front end. Tweens whose pass ended are finished after the whole walk, so the
// end actions (removal, restart) never disturb it. Every state switch removes all tweens,
// without their completion.
class KsTweenManager : public KsBasic {
public:
    KsTweenManager();

    // Makes the class known by name ("kestrel.tweens.KsTweenManager"); run once by the boot.
    static void registerClass();

    std::vector<platform::Ref<KsTween>> _tweens;

    // Appends the tween (a tween added twice is updated twice); starts it when asked.
    virtual platform::Ref<KsTween> add(const platform::Ref<KsTween>& tween, bool start = false);
    // The same, keeping the tween's own type.
    template <typename T>
    requires(std::is_base_of_v<KsTween, T> &&
             !std::is_same_v<T, KsTween>) platform::Ref<T> add(const platform::Ref<T>& tween,
                                                               bool start = false) {
        add(platform::Ref<KsTween>(tween), start);
        return tween;
    }
    // Deactivates and destroys the tween and takes it out of the list; no completion call.
    virtual platform::Ref<KsTween> remove(const platform::Ref<KsTween>& tween);
    // Removes every tween.
    virtual void clear();
    void update(double elapsed) override;
    void destroy() override;
};

}  // namespace kestrel
