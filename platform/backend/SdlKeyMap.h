#pragma once

#include <SDL2/SDL_keyboard.h>

namespace platform {

// Turns SDL key events into the classic browser key codes the engine expects (A-Z 65-90,
// digits 48-57, numeric pad 96-105, F1-F12 112-123, Escape 27, arrows 37-40, minus 189,
// equals 187, backquote 192, backslash 220, ...), the typed character and the key location.
//
// Letters and digits follow the keyboard layout (the key that types "F" is 70); punctuation
// and the other keys follow the key's position on a US keyboard, so that the debugger key
// left of "1" is 192 on every layout.
class SdlKeyMap {
public:
    static int keyCode(const SDL_Keysym& key);
    // The character the key types with its modifiers, or 0.
    static int charCode(const SDL_Keysym& key);
    // A KeyLocation value.
    static int location(const SDL_Keysym& key);
};

}  // namespace platform
