#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input/KsKeyManager.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// The program's keyboard (KsG.keys): one key per KsKey code, key codes of some platform events
// corrected through a fixed table, and the debugger overlay toggled by its toggle keys.
class KsKeyboard : public KsKeyManager {
public:
    KsKeyboard();

    static void registerClass();

    std::unordered_map<std::string, int> _nativeCorrection;

    void onKeyUp(platform::Event* event) override;
    void onKeyDown(platform::Event* event) override;
    int resolveKeyCode(platform::KeyboardEvent* event) override;
};

}  // namespace kestrel
