#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <optional>

#include "engine/input/KsKeyManager.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class CodeValuePair;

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
    // The pressed keys as replay pairs (code, state) in key order; nothing when none is down.
    virtual std::optional<std::vector<platform::Ref<CodeValuePair>>> record() const;
    // Sets each listed key's current state; pairs without a key or with a value that is no
    // input state are skipped.
    virtual void playback(const std::vector<platform::Ref<CodeValuePair>>& record);

protected:
    // One key per KsKey code (ANY and NONE have none).
    void addKeys() override;
};

}  // namespace kestrel
