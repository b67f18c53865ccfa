#pragma once

#include "engine/math/IKsDestroyable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsTweenManager;

// One of the tweens that KsTweenManager advances; the manager plugin itself lives in the static
// `manager`.
class KsTween : public platform::Object, public IKsDestroyable {
public:
    KsTween() = default;

    static void registerClass();

    static platform::Ref<KsTweenManager> manager;

    bool active = true;
    bool finished = false;

    // Advances by the step's elapsed seconds.
    virtual void update(double elapsed);
    void destroy() override;
};

}  // namespace kestrel
