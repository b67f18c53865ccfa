#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/text/TextFormat.h"

namespace platform {

// Characters with a complete format for each one: what a TextField holds. Formats are kept
// once in a table and characters point into it, so long runs of like text cost little.
class FormattedText {
public:
    const std::u32string& chars() const { return _chars; }
    int length() const { return static_cast<int>(_chars.size()); }
    // The complete format of character `index`.
    const TextFormat& formatAt(int index) const { return _formats[_charFormat[index]]; }
    int formatIndexAt(int index) const { return _charFormat[index]; }
    const std::vector<TextFormat>& formats() const { return _formats; }

    // Replaces characters [begin, end) with `text` in the complete `format`.
    void replace(int begin, int end, std::u32string_view text, const TextFormat& format);
    void clear();
    // Applies the set properties of `format` to characters [begin, end).
    void applyFormat(int begin, int end, const TextFormat& format);
    // The properties that characters [begin, end) share; `fallback` when the span is empty.
    TextFormat commonFormat(int begin, int end, const TextFormat& fallback) const;

private:
    // Past this many table entries, unused formats are dropped so that edits over a long
    // session do not grow the table without end.
    static constexpr std::size_t COMPACT_THRESHOLD = 256;

    int intern(const TextFormat& format);
    void compactFormats();
    void indexFormats();

    std::u32string _chars;
    std::vector<int> _charFormat;
    std::vector<TextFormat> _formats;
    // The table's entries by their hash, so that a text of many formats (HTML of a thousand
    // colours) finds each one without comparing it with all the others.
    std::unordered_multimap<std::size_t, int> _formatIndex;
    // The table's size at which unused formats are next dropped: twice what the last pass kept,
    // so that a text whose formats are all in use is not walked again at every edit.
    std::size_t _compactAt = COMPACT_THRESHOLD;
};

}  // namespace platform
