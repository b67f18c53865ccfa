#pragma once

#include "engine/input/IKsInput.h"
#include "engine/input/KsInputState.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// One pressable input (a key, a mouse button, a gamepad button) with its four-valued state:
// events press and release it between steps, the manager's update lets a just-state live for
// exactly one game step.
class KsInput : public platform::Object, public IKsInput {
public:
    explicit KsInput(int id = 0);

    static void registerClass();

    int ID = 0;
    int current = KsInputState::RELEASED;
    int last = KsInputState::RELEASED;

    virtual void press();
    // "release" by name: the runtime's Object::release (the reference count) owns the plain name.
    virtual void release_();
    virtual void update();
    virtual void reset();
    virtual bool hasState(int state) const;
    bool get_justReleased() const override;
    bool get_released() const override;
    bool get_pressed() const override;
    bool get_justPressed() const override;
};

}  // namespace kestrel
