#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Text from outside (a file's bytes, a typed line, a chunk id) made fit to quote in a message:
// a NUL, a control byte or a byte of broken UTF-8 would cut the message short or garble the
// terminal, and a long text would bury it.
class PrintableText {
public:
    // The longest text `of` quotes whole, in bytes.
    static constexpr std::size_t DEFAULT_LIMIT = 80;

    // `text` with every byte below 0x20, 0x7F and every byte of broken UTF-8 written as "\xNN"
    // (a backslash is written "\\"); well-formed UTF-8 stays as it is. Beyond `limit` bytes of
    // the text, the rest is left out and "… (N bytes in all)" follows.
    static std::string of(std::string_view text, std::size_t limit = DEFAULT_LIMIT);
    // The same in double quotes, as a message quotes a name or a word from outside.
    static std::string quoted(std::string_view text, std::size_t limit = DEFAULT_LIMIT);
};

}  // namespace platform
