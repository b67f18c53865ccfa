/*
 * Keeps the maps between the engine's key names and codes and registers the two lookups as static
 * methods for the runtime. Both lookups walk one shared static list from start to end. fromString
 * upper-cases its input first, so "pageUp" and "PAGEUP" both give 33. toStringOrNull wraps
 * toString's optional in a Dynamic, so runtime callers get a name or null.
 */
#include "engine/input/keyboard/KsKey.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// Built once, on the first call, and shared by every later lookup. "ANY" is listed but NONE is
// not, so toString(NONE) finds nothing; fromString("NONE") still gives NONE, through the
// unknown-name fallback.
const std::vector<std::pair<std::string, int>>& KsKey::fromStringMap() {
    // One row per kind of key; the formatter would give each pair a line.
    // clang-format off
    static const std::vector<std::pair<std::string, int>> map = {
        {"ANY", ANY},
        {"A", A}, {"B", B}, {"C", C}, {"D", D}, {"E", E}, {"F", F}, {"G", G}, {"H", H},
        {"I", I}, {"J", J}, {"K", K}, {"L", L}, {"M", M}, {"N", N}, {"O", O}, {"P", P},
        {"Q", Q}, {"R", R}, {"S", S}, {"T", T}, {"U", U}, {"V", V}, {"W", W}, {"X", X},
        {"Y", Y}, {"Z", Z},
        {"ZERO", ZERO}, {"ONE", ONE}, {"TWO", TWO}, {"THREE", THREE}, {"FOUR", FOUR},
        {"FIVE", FIVE}, {"SIX", SIX}, {"SEVEN", SEVEN}, {"EIGHT", EIGHT}, {"NINE", NINE},
        {"PAGEUP", PAGEUP}, {"PAGEDOWN", PAGEDOWN}, {"HOME", HOME}, {"END", END},
        {"INSERT", INSERT}, {"ESCAPE", ESCAPE}, {"MINUS", MINUS}, {"PLUS", PLUS},
        {"DELETE", DELETE}, {"BACKSPACE", BACKSPACE}, {"LBRACKET", LBRACKET},
        {"RBRACKET", RBRACKET}, {"BACKSLASH", BACKSLASH}, {"CAPSLOCK", CAPSLOCK},
        {"SEMICOLON", SEMICOLON}, {"QUOTE", QUOTE}, {"ENTER", ENTER}, {"SHIFT", SHIFT},
        {"COMMA", COMMA}, {"PERIOD", PERIOD}, {"SLASH", SLASH}, {"GRAVEACCENT", GRAVEACCENT},
        {"CONTROL", CONTROL}, {"ALT", ALT}, {"SPACE", SPACE}, {"UP", UP}, {"DOWN", DOWN},
        {"LEFT", LEFT}, {"RIGHT", RIGHT}, {"TAB", TAB}, {"PRINTSCREEN", PRINTSCREEN},
        {"F1", F1}, {"F2", F2}, {"F3", F3}, {"F4", F4}, {"F5", F5}, {"F6", F6}, {"F7", F7},
        {"F8", F8}, {"F9", F9}, {"F10", F10}, {"F11", F11}, {"F12", F12},
        {"NUMPADZERO", NUMPADZERO}, {"NUMPADONE", NUMPADONE}, {"NUMPADTWO", NUMPADTWO},
        {"NUMPADTHREE", NUMPADTHREE}, {"NUMPADFOUR", NUMPADFOUR}, {"NUMPADFIVE", NUMPADFIVE},
        {"NUMPADSIX", NUMPADSIX}, {"NUMPADSEVEN", NUMPADSEVEN}, {"NUMPADEIGHT", NUMPADEIGHT},
        {"NUMPADNINE", NUMPADNINE},
        {"NUMPADMINUS", NUMPADMINUS}, {"NUMPADPLUS", NUMPADPLUS}, {"NUMPADPERIOD", NUMPADPERIOD},
        {"NUMPADMULTIPLY", NUMPADMULTIPLY},
    };
    // clang-format on
    return map;
}

int KsKey::fromString(const std::string& name) {
    // Works on a copy, so the caller's string is left unchanged. The cast to unsigned char keeps
    // std::toupper defined for bytes above 127.
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Linear search over about a hundred pairs; each name appears once, so the first match is the
    // only one.
    for (const auto& [keyName, code] : fromStringMap()) {
        if (keyName == upper) return code;
    }
    // Any name not in the list, in any letter case, ends here.
    return NONE;
}

// Reverse search by code; codes not in the list, NONE among them, give nothing.
std::optional<std::string> KsKey::toString(int code) {
    for (const auto& [keyName, keyCode] : fromStringMap()) {
        if (keyCode == code) return keyName;
    }
    return std::nullopt;
}

// The runtime cannot carry std::optional, so a missing name becomes an empty Dynamic.
platform::Dynamic KsKey::toStringOrNull(int code) {
    std::optional<std::string> name = toString(code);
    return name ? platform::Dynamic(*name) : platform::Dynamic();
}

// Scripts calling "toString" reach toStringOrNull, not the optional-returning overload.
void KsKey::registerClass() {
    platform::ClassInfo::define<KsKey>("kestrel.input.keyboard.KsKey")
        .staticMethod("fromString", &KsKey::fromString)
        .staticMethod("toString", &KsKey::toStringOrNull);
}

}  // namespace kestrel
