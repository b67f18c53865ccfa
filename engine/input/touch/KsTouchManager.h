#pragma once

#include "engine/input/IKsInputManager.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// The touch manager (KsG.touches). This desktop program gets no touch events, so it keeps no
// touch points yet.
class KsTouchManager : public platform::Object, public IKsInputManager {
public:
    KsTouchManager() = default;

    static void registerClass();

    void reset() override {}
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
};

}  // namespace kestrel
