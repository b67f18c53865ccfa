#pragma once

#include "engine/math/IKsDestroyable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsPathManager;

// One of the paths that KsPathManager advances; the manager plugin itself lives in the static
// `manager`.
class KsPath : public platform::Object, public IKsDestroyable {
public:
    KsPath() = default;

    static void registerClass();

    static platform::Ref<KsPathManager> manager;

    bool active = true;
    bool finished = false;

    // Advances by the step's elapsed seconds.
    virtual void update(double elapsed);
    void destroy() override;
};

}  // namespace kestrel
