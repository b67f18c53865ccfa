#pragma once

#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class IKsInputManager;
class KsKeyboard;
class KsMouse;
class KsTouchManager;
class KsGamepadManager;

// Holds the input managers (keyboard, mouse, touches, gamepads, in the order added) and fans
// the loop's calls out to them. At most one manager per class name.
class InputFrontEnd : public platform::Object {
public:
    InputFrontEnd() = default;

    static void registerClass();

    // The managers; each one answers IKsInputManager (see manager()).
    std::vector<platform::Ref<platform::Object>> list;
    // Whether a state switch (or opening a sub-state) resets the input states.
    bool resetOnStateSwitch = true;

    // The entry at `index` as an input manager, or null.
    IKsInputManager* manager(std::size_t index) const;

    // Puts `newMouse` in the place of `oldMouse`; null when the old one is not registered.
    virtual platform::Ref<KsMouse> replace_kestrel_input_mouse_KsMouse(
        const platform::Ref<KsMouse>& oldMouse, const platform::Ref<KsMouse>& newMouse);
    virtual platform::Ref<KsGamepadManager> add_kestrel_input_gamepad_KsGamepadManager(
        const platform::Ref<KsGamepadManager>& manager);
    virtual platform::Ref<KsTouchManager> add_kestrel_input_touch_KsTouchManager(
        const platform::Ref<KsTouchManager>& manager);
    virtual platform::Ref<KsMouse> add_kestrel_input_mouse_KsMouse(
        const platform::Ref<KsMouse>& manager);
    virtual platform::Ref<KsKeyboard> add_kestrel_input_keyboard_KsKeyboard(
        const platform::Ref<KsKeyboard>& manager);

    virtual void reset();
    virtual void update();
    virtual void onFocus();
    virtual void onFocusLost();
    // Brings back every manager destroyed during the ending state (restore), then resets the
    // managers when resetOnStateSwitch is set.
    virtual void onStateSwitch();
    // Destroys every manager; the list keeps its entries, and the next state switch restores
    // them.
    virtual void destroy();

protected:
    // Appends unless a manager of the same class name is present.
    void addManager(const platform::Ref<platform::Object>& manager);
};

}  // namespace kestrel
