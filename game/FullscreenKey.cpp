/*
 * Toggles full screen when the F key was released during this update, and reports whether it did.
 */
#include "game/FullscreenKey.h"

#include "engine/core/KsG.h"
#include "engine/input/KsBaseKeyList.h"
#include "engine/input/KsInputState.h"
#include "engine/input/keyboard/KsKey.h"
#include "engine/input/keyboard/KsKeyboard.h"

using kestrel::KsG;

bool FullscreenKey::update() {
    if (!KsG::keys || !KsG::keys->justReleased) return false;
    if (!KsG::keys->justReleased->check(kestrel::KsKey::F)) return false;
    KsG::set_fullscreen(!KsG::get_fullscreen());
    return true;
}
