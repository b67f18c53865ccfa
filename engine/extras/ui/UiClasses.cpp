/*
 * Registers the graphic button, button event, typed button, button and bar classes in that order,
 * each through its own static registerClass call.
 */
#include "engine/extras/ui/UiClasses.h"

#include "engine/extras/ui/GraphicButton.h"
#include "engine/extras/ui/KsBar.h"
#include "engine/extras/ui/KsButton.h"
#include "engine/extras/ui/KsButtonEvent.h"
#include "engine/extras/ui/KsTypedButton.h"

namespace kestrel {

void registerUiClasses() {
    GraphicButton::registerClass();
    KsButtonEvent::registerClass();
    KsTypedButton::registerClass();
    KsButton::registerClass();
    KsBar::registerClass();
}

}  // namespace kestrel
