#pragma once

#include "engine/input/IKsInputManager.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// The gamepad manager (KsG.gamepads). No gamepad is connected yet, so it holds none.
class KsGamepadManager : public platform::Object, public IKsInputManager {
public:
    KsGamepadManager() = default;

    static void registerClass();

    void reset() override {}
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
};

}  // namespace kestrel
