#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class TextField;
}

namespace kestrel {

class KsDebugger;
class KsSystemButton;

// The VCR buttons of the debugger's top bar: restart, pause/play and single step.
class VCR : public platform::Object {
public:
    explicit VCR(KsDebugger* debugger);

    static void registerClass();

    platform::Ref<platform::TextField> runtimeDisplay;
    int runtime = 0;
    platform::Ref<KsSystemButton> playbackToggleBtn;
    platform::Ref<KsSystemButton> stepBtn;
    platform::Ref<KsSystemButton> restartBtn;
    platform::Ref<KsSystemButton> recordBtn;
    platform::Ref<KsSystemButton> openBtn;

    virtual void onPause();
    virtual void onResume();
    virtual void onStep();
};

}  // namespace kestrel
