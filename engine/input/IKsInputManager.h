#pragma once

#include "engine/math/util/IKsDestroyable.h"

namespace kestrel {

// An input manager kept by KsG.inputs: updated once per game step, reset at state switches
// and told about focus changes.
class IKsInputManager : public IKsDestroyable {
public:
    virtual void reset() = 0;
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
    // Brings a destroyed manager back into use as it was built (no input held), so that a state
    // switch after a destroy (a line typed in the console) finds the engine's input working; a
    // manager in use is left as it is. Nothing to do for a manager that destroy leaves usable.
    virtual void restore() {}
};

}  // namespace kestrel
