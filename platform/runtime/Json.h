#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Dynamic.h"

namespace platform {

// JSON text to and from dynamic values, over nlohmann-json.
//
// Objects become anonymous objects with their fields in text order (a name given twice keeps its
// first place and its last value); whole numbers that fit an Int become Ints, other numbers
// Floats. Reading and writing take time linear in the text, however many fields an object has.
// Malformed text, or nesting deeper than MAX_DEPTH, raises platform::Error.
class Json {
public:
    static constexpr int MAX_DEPTH = 512;

    static Dynamic parse(std::string_view text);
    // Class instances write their plain fields; functions, classes and non-finite numbers
    // write null; enumeration values their text. A value nested deeper than MAX_DEPTH (for
    // instance one that contains itself) raises platform::Error. `indent` empty: one line.
    static std::string stringify(const Dynamic& value, std::string_view indent = "");
};

}  // namespace platform
