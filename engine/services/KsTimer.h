#pragma once

#include "engine/math/IKsDestroyable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsTimerManager;

// One of the timers that KsTimerManager advances; the manager plugin itself lives in the static
// `manager`.
class KsTimer : public platform::Object, public IKsDestroyable {
public:
    KsTimer() = default;

    static void registerClass();

    static platform::Ref<KsTimerManager> manager;

    bool active = true;
    bool finished = false;

    // Advances by the step's elapsed seconds.
    virtual void update(double elapsed);
    void destroy() override;
};

}  // namespace kestrel
