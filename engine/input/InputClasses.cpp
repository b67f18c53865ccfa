#include "engine/input/InputClasses.h"

#include "engine/input/KsBaseKeyList.h"
#include "engine/input/KsInput.h"
#include "engine/input/KsKeyManager.h"
#include "engine/input/KsPointer.h"
#include "engine/input/gamepad/KsGamepadManager.h"
#include "engine/input/keyboard/KsKey.h"
#include "engine/input/keyboard/KsKeyList.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/input/touch/KsTouchManager.h"

namespace kestrel {

void registerInputClasses() {
    KsInput::registerClass();
    KsBaseKeyList::registerClass();
    KsKeyList::registerClass();
    KsKeyManager::registerClass();
    KsKey::registerClass();
    KsKeyboard::registerClass();
    KsPointer::registerClass();
    KsMouseButton::registerClass();
    KsMouse::registerClass();
    KsTouchManager::registerClass();
    KsGamepadManager::registerClass();
}

}  // namespace kestrel
