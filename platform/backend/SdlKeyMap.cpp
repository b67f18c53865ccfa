/*
 * Turns an SDL key event into a key code, a typed character and a location. keyCode tries the
 * function-key ranges first, then, off the numeric pad, letters and digits by the layout's symbol
 * with the scancode as fallback, and last the POSITIONAL table; charCode reads the pad keys by
 * scancode before it looks at the symbol.
 */
#include "platform/backend/SdlKeyMap.h"

#include "platform/display/list/KeyLocation.h"

namespace platform {

namespace {

// Codes repeat across rows (both Ctrl keys give 17, Return and pad Enter 13), so the table maps
// only from scancode to code.
struct ScancodeCode {
    SDL_Scancode scancode;
    int code;
};

// Keys identified by position.
// Two keys a row, pairs side by side; the formatter would give each key a line.
// clang-format off
constexpr ScancodeCode POSITIONAL[] = {
    {SDL_SCANCODE_RETURN, 13},        {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_BACKSPACE, 8},      {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_SPACE, 32},         {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_EQUALS, 187},       {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_NONUSHASH, 220},    {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_APOSTROPHE, 222},   {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_COMMA, 188},        {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},        {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_PRINTSCREEN, 301},  {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_PAUSE, 19},         {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_HOME, 36},          {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_DELETE, 46},        {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_PAGEDOWN, 34},      {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_LEFT, 37},          {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_UP, 38},            {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_KP_DIVIDE, 111},    {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_MINUS, 109},     {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_ENTER, 13},      {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_0, 96},          {SDL_SCANCODE_KP_1, 97},
    {SDL_SCANCODE_KP_2, 98},          {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100},         {SDL_SCANCODE_KP_5, 101},
    {SDL_SCANCODE_KP_6, 102},         {SDL_SCANCODE_KP_7, 103},
    {SDL_SCANCODE_KP_8, 104},         {SDL_SCANCODE_KP_9, 105},
    {SDL_SCANCODE_LCTRL, 17},         {SDL_SCANCODE_RCTRL, 17},
    {SDL_SCANCODE_LSHIFT, 16},        {SDL_SCANCODE_RSHIFT, 16},
    {SDL_SCANCODE_LALT, 18},          {SDL_SCANCODE_RALT, 18},
    {SDL_SCANCODE_LGUI, 15},          {SDL_SCANCODE_RGUI, 15},
    {SDL_SCANCODE_APPLICATION, 93},
};
// clang-format on

bool isNumpad(SDL_Scancode s) {
    // The range test assumes SDL numbers the pad keys from divide to period without a gap; Num
    // Lock lies outside that run and is matched apart.
    return (s >= SDL_SCANCODE_KP_DIVIDE && s <= SDL_SCANCODE_KP_PERIOD) ||
           s == SDL_SCANCODE_NUMLOCKCLEAR;
}

}  // namespace

int SdlKeyMap::keyCode(const SDL_Keysym& key) {
    const SDL_Scancode s = key.scancode;
    // F1 to F12 are consecutive scancodes: F5 gives 112 + 4 = 116.
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return 112 + (s - SDL_SCANCODE_F1);
    if (s >= SDL_SCANCODE_F13 && s <= SDL_SCANCODE_F15) return 124 + (s - SDL_SCANCODE_F13);
    // Pad keys go by position alone and reach the table, so pad 1 gives 97 whatever its symbol.
    if (!isNumpad(s)) {
        // Where the key at the US "Y" types "z", sym is 'z' and the code is 'A' + 25 = 90.
        if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
        if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return '0' + (key.sym - SDLK_0);
        // Layouts whose letters are not Latin still have the US key under them.
        if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
        // SDL orders the digit row 1 to 9 and then 0, so 0 cannot share this range and is checked
        // alone.
        if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
        if (s == SDL_SCANCODE_0) return '0';
    }
    for (const auto& entry : POSITIONAL)
        if (entry.scancode == s) return entry.code;
    // Keys neither a range nor the table knows, such as F16, give 0.
    return 0;
}

int SdlKeyMap::charCode(const SDL_Keysym& key) {
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const bool caps = (key.mod & KMOD_CAPS) != 0;
    const SDL_Scancode s = key.scancode;
    // Pad keys give their characters by scancode, whatever their symbol.
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return '1' + (s - SDL_SCANCODE_KP_1);
    switch (s) {
        case SDL_SCANCODE_KP_0: return '0';
        case SDL_SCANCODE_KP_DIVIDE: return '/';
        case SDL_SCANCODE_KP_MULTIPLY: return '*';
        case SDL_SCANCODE_KP_MINUS: return '-';
        case SDL_SCANCODE_KP_PLUS: return '+';
        case SDL_SCANCODE_KP_PERIOD: return '.';
        case SDL_SCANCODE_KP_ENTER: return 13;
        case SDL_SCANCODE_DELETE: return 127;
        default: break;
    }
    const SDL_Keycode sym = key.sym;
    // Shift and Caps Lock cancel out: one alone turns 'a' (97) into 'A' (65), both together leave
    // it lowercase.
    if (sym >= SDLK_a && sym <= SDLK_z) return (shift != caps) ? sym - 32 : sym;
    // SDL's keycodes for these four equal their ASCII codes: Return 13, Tab 9.
    if (sym == SDLK_RETURN || sym == SDLK_ESCAPE || sym == SDLK_BACKSPACE || sym == SDLK_TAB)
        return sym;
    if (sym >= 32 && sym < 127) return sym;
    // Arrows, function keys and non-ASCII symbols type nothing.
    return 0;
}

// Only the side-specific modifiers get LEFT or RIGHT.
int SdlKeyMap::location(const SDL_Keysym& key) {
    switch (key.scancode) {
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_LGUI: return KeyLocation::LEFT;
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_RGUI: return KeyLocation::RIGHT;
        default: return isNumpad(key.scancode) ? KeyLocation::NUM_PAD : KeyLocation::STANDARD;
    }
}

}  // namespace platform
