/*
 * Registers the input module by name, so that the runtime can reach each input type through its
 * qualified name. registerInputClasses is the only entry point. It defines the two gamepad enums
 * first, then each input class from the single input up to the gamepad manager, and last the
 * replay record classes that the keyboard and mouse make and read.
 */
#include "engine/input/InputClasses.h"

#include "engine/debug/replay/ReplayRecordClasses.h"
#include "engine/input/KsBaseKeyList.h"
#include "engine/input/KsInput.h"
#include "engine/input/KsKeyManager.h"
#include "engine/input/KsPointer.h"
#include "engine/input/gamepad/KsAxes.h"
#include "engine/input/gamepad/KsGamepad.h"
#include "engine/input/gamepad/KsGamepadButton.h"
#include "engine/input/gamepad/KsGamepadDeadZoneMode.h"
#include "engine/input/gamepad/KsGamepadManager.h"
#include "engine/input/keyboard/KsKey.h"
#include "engine/input/keyboard/KsKeyList.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/input/mouse/GraphicCursor.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/input/mouse/KsMouseButton.h"
#include "engine/input/touch/KsTouch.h"
#include "engine/input/touch/KsTouchManager.h"
#include "platform/runtime/EnumInfo.h"

namespace kestrel {

namespace {

// Each enum is defined under its qualified name, with its value names given in list order.
void registerInputEnums() {
    platform::EnumInfo::definePlain<KsAxes>("kestrel.input.gamepad.KsAxes", {"X", "Y"})
        .qualifiedText();
    platform::EnumInfo::definePlain<KsGamepadDeadZoneMode>(
        "kestrel.input.gamepad.KsGamepadDeadZoneMode", {"INDEPENDANT_AXES", "CIRCULAR"})
        .qualifiedText();
}

}  // namespace

void registerInputClasses() {
    // The enums are defined before any class is registered.
    registerInputEnums();
    KsInput::registerClass();
    KsBaseKeyList::registerClass();
    KsKeyList::registerClass();
    KsKeyManager::registerClass();
    KsKey::registerClass();
    KsKeyboard::registerClass();
    KsPointer::registerClass();
    KsMouseButton::registerClass();
    GraphicCursor::registerClass();
    KsMouse::registerClass();
    KsTouch::registerClass();
    KsTouchManager::registerClass();
    KsGamepadButton::registerClass();
    KsGamepad::registerClass();
    KsGamepadManager::registerClass();
    // The keyboard and the mouse make and read these records.
    registerReplayRecordClasses();
}

}  // namespace kestrel
