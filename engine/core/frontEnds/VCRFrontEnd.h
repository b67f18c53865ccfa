#pragma once

#include "platform/runtime/Object.h"

namespace kestrel {

// KsG.vcr: pauses and resumes the game loop; while paused the loop runs a frame only when a
// single step was requested (or a state switch is pending).
class VCRFrontEnd : public platform::Object {
public:
    VCRFrontEnd() = default;

    static void registerClass();

    bool paused = false;
    bool stepRequested = false;

    virtual void pause();
    virtual void resume();
};

}  // namespace kestrel
