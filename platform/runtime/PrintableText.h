#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Text from outside (a file's bytes, a typed line, a chunk id, a path, a word of the command
// line) made fit to quote in a message: a NUL, a control byte or a byte of broken UTF-8 would
// cut the message short or garble the terminal, a bidirectional override would turn the rest of
// the line around, and a long text would bury it.
class PrintableText {
public:
    // The longest text `of` quotes whole, in bytes.
    static constexpr std::size_t DEFAULT_LIMIT = 80;

    // `text` with every byte below 0x20, 0x7F and every byte of broken UTF-8 written as "\xNN"
    // (a backslash is written "\\"), and so are the bytes of the characters that act on a
    // terminal or on the line's direction instead of showing: the C1 controls U+0080 to U+009F,
    // the bidirectional embeddings, overrides and isolates U+202A to U+202E and U+2066 to
    // U+2069, and the separators U+2028 and U+2029. Any other well-formed UTF-8 stays as it is.
    // Beyond `limit` bytes of the text, the rest is left out and "… (N bytes in all)" follows.
    static std::string of(std::string_view text, std::size_t limit = DEFAULT_LIMIT);
    // The same in double quotes, as a message quotes a name or a word from outside; a double
    // quote inside is written "\"", so the quoted word ends where it seems to.
    static std::string quoted(std::string_view text, std::size_t limit = DEFAULT_LIMIT);

private:
    static std::string escaped(std::string_view text, std::size_t limit, bool inQuotes);
};

}  // namespace platform
