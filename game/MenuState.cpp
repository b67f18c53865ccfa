#include "game/MenuState.h"

#include "engine/core/KsSubState.h"
#include "platform/runtime/ClassBuilder.h"

void MenuState::registerClass() {
    platform::ClassInfo::define<MenuState>("MenuState").parent<kestrel::KsState>();
}

void MenuState::create() {
    kestrel::KsState::create();
    // A dark sea blue until the menu's pictures exist.
    set_bgColor(static_cast<int>(0xFF0B1E3Au));
}
