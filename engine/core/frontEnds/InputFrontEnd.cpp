/*
 * Keeps the input managers in one list and fans the game loop's calls out to each of them in list
 * order: update, reset, focus changes, state switches and destroy. Entries are stored as plain
 * objects and cast through manager(), so an entry that does not implement IKsInputManager is
 * skipped by every fan-out. Each typed add goes through addManager, which refuses null and any
 * second manager of a class name already present. onStateSwitch relies on destroy leaving the
 * entries in the list, because it restores them.
 */
#include "engine/core/frontEnds/InputFrontEnd.h"

#include "engine/input/IKsInputManager.h"
#include "engine/input/gamepad/KsGamepad.h"
#include "engine/input/gamepad/KsGamepadManager.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/touch/KsTouchManager.h"
#include "engine/math/util/KsStringUtil.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

// An index past the end gives null, and the dynamic_cast gives null for a null entry or one that
// is not an input manager.
IKsInputManager* InputFrontEnd::manager(std::size_t index) const {
    if (index >= list.size()) return nullptr;
    return dynamic_cast<IKsInputManager*>(list[index].get());
}

void InputFrontEnd::addManager(const Ref<platform::Object>& manager) {
    if (!manager) return;
    // Matches by class name, not identity. A second KsMouse instance is ignored while one is
    // listed, yet the typed add still returns it.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (KsStringUtil::sameClassName(platform::Dynamic(list[i]), platform::Dynamic(manager))) {
            return;
        }
    }
    list.push_back(manager);
}

Ref<KsMouse> InputFrontEnd::replace_kestrel_input_mouse_KsMouse(const Ref<KsMouse>& oldMouse,
                                                                const Ref<KsMouse>& newMouse) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A null oldMouse never matches, so replace(null, m) changes nothing and returns null. A
        // match keeps its slot, so the fan-out order is unchanged.
        if (oldMouse && list[i] == oldMouse) {
            list[i] = newMouse;
            return newMouse;
        }
    }
    return nullptr;
}

Ref<KsGamepadManager> InputFrontEnd::add_kestrel_input_gamepad_KsGamepadManager(
    const Ref<KsGamepadManager>& manager) {
    // Returns the argument whether or not it was appended.
    addManager(manager);
    return manager;
}

Ref<KsTouchManager> InputFrontEnd::add_kestrel_input_touch_KsTouchManager(
    const Ref<KsTouchManager>& manager) {
    addManager(manager);
    return manager;
}

Ref<KsMouse> InputFrontEnd::add_kestrel_input_mouse_KsMouse(const Ref<KsMouse>& manager) {
    addManager(manager);
    return manager;
}

Ref<KsKeyboard> InputFrontEnd::add_kestrel_input_keyboard_KsKeyboard(
    const Ref<KsKeyboard>& manager) {
    addManager(manager);
    return manager;
}

// Every fan-out walks by index and re-reads the length, so a manager may change the list.
void InputFrontEnd::reset() {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Holding a reference keeps the entry alive during its own call, even if that call takes
        // it out of the list.
        Ref<platform::Object> keep = list[i];
        if (IKsInputManager* m = manager(i)) m->reset();
    }
}

void InputFrontEnd::update() {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Ref<platform::Object> keep = list[i];
        if (IKsInputManager* m = manager(i)) m->update();
    }
}

void InputFrontEnd::onFocus() {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Ref<platform::Object> keep = list[i];
        if (IKsInputManager* m = manager(i)) m->onFocus();
    }
}

void InputFrontEnd::onFocusLost() {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Ref<platform::Object> keep = list[i];
        if (IKsInputManager* m = manager(i)) m->onFocusLost();
    }
}

void InputFrontEnd::onStateSwitch() {
    // The engine's own managers are destroyed only when the program ends, or by a line typed
    // in the console: the next state gets them working again.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Ref<platform::Object> keep = list[i];
        // restore is called on every manager, not only on those destroyed.
        if (IKsInputManager* m = manager(i)) m->restore();
    }
    // The reset comes after all restores, so it acts on working managers; with the flag off, input
    // states carry into the next state.
    if (resetOnStateSwitch) reset();
}

void InputFrontEnd::destroy() {
    // Entries stay in the list, which lets the next onStateSwitch restore them.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Ref<platform::Object> keep = list[i];
        if (IKsInputManager* m = manager(i)) m->destroy();
    }
}

void InputFrontEnd::registerClass() {
    using I = InputFrontEnd;
    using platform::ClassInfo;
    // Each generic name pairs the method name with a class name, so each typed add and the typed
    // replace can be called by name separately.
    ClassInfo::define<I>("kestrel.system.frontEnds.InputFrontEnd")
        .field("list", &I::list)
        .field("resetOnStateSwitch", &I::resetOnStateSwitch)
        .method(ClassInfo::genericName("replace", "kestrel.input.mouse.KsMouse"),
                &I::replace_kestrel_input_mouse_KsMouse)
        .method(ClassInfo::genericName("add", "kestrel.input.gamepad.KsGamepadManager"),
                &I::add_kestrel_input_gamepad_KsGamepadManager)
        .method(ClassInfo::genericName("add", "kestrel.input.touch.KsTouchManager"),
                &I::add_kestrel_input_touch_KsTouchManager)
        .method(ClassInfo::genericName("add", "kestrel.input.mouse.KsMouse"),
                &I::add_kestrel_input_mouse_KsMouse)
        .method(ClassInfo::genericName("add", "kestrel.input.keyboard.KsKeyboard"),
                &I::add_kestrel_input_keyboard_KsKeyboard)
        .method("reset", &I::reset)
        .method("update", &I::update)
        .method("onFocus", &I::onFocus)
        .method("onFocusLost", &I::onFocusLost)
        .method("onStateSwitch", &I::onStateSwitch)
        .method("destroy", &I::destroy);
}

}  // namespace kestrel
