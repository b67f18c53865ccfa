/*
 * Registers the graphic-button, button-event, typed-button, button and bar classes by name in one
 * call, with typed buttons ahead of KsButton.
 */
#include "engine/extras/UiClasses.h"

#include "engine/extras/GraphicButton.h"
#include "engine/extras/KsBar.h"
#include "engine/extras/KsButton.h"
#include "engine/extras/KsButtonEvent.h"
#include "engine/extras/KsTypedButton.h"

namespace kestrel {

void registerUiClasses() {
    GraphicButton::registerClass();
    KsButtonEvent::registerClass();
    KsTypedButton::registerClass();
    KsButton::registerClass();
    KsBar::registerClass();
}

}  // namespace kestrel
