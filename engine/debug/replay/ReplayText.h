#pragma once

#include <string_view>
#include <vector>

#include "platform/runtime/NumberParse.h"

namespace kestrel::replaytext {

// The pieces of a text between the separators; a text without one is one piece, and
// separators at the ends or side by side give empty pieces.
inline std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator)) {
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    pieces.push_back(text);
    return pieces;
}

// The standard integer parse; a piece without a number reads as 0, so reading never fails.
inline int intOf(std::string_view piece) {
    return platform::NumberParse::parseInt(piece).value_or(0);
}

}  // namespace kestrel::replaytext
