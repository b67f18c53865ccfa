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
};

}  // namespace kestrel
