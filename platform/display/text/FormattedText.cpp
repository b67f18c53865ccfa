/*
 * Keeps a text's characters beside a parallel vector of indexes into a table of distinct formats.
 * Every edit interns its formats through a hash multimap, so equal formats share one entry, then
 * calls compactFormats. Once the table reaches _compactAt, compactFormats drops the entries no
 * character uses and renumbers the rest. The characters, the per-character indexes and the hash
 * index must change together; clear resets all of them.
 */
#include "platform/display/text/FormattedText.h"

#include <algorithm>

namespace platform {

// Equal hashes may hold different formats, so each candidate is compared in full; a format not yet
// held gets the next index.
int FormattedText::intern(const TextFormat& format) {
    const std::size_t hash = format.hash();
    const auto [first, last] = _formatIndex.equal_range(hash);
    for (auto entry = first; entry != last; ++entry)
        if (_formats[entry->second] == format) return entry->second;
    _formats.push_back(format);
    const int index = static_cast<int>(_formats.size() - 1);
    _formatIndex.emplace(hash, index);
    return index;
}

void FormattedText::indexFormats() {
    _formatIndex.clear();
    for (std::size_t i = 0; i < _formats.size(); ++i)
        _formatIndex.emplace(_formats[i].hash(), static_cast<int>(i));
}

// Kept formats are renumbered in order of first use. With 300 entries of which 200 are in use, 200
// are kept and the next pass waits until 400. The hash index is rebuilt because every index may
// have changed.
void FormattedText::compactFormats() {
    if (_formats.size() < _compactAt) return;
    std::vector<int> remap(_formats.size(), -1);
    std::vector<TextFormat> kept;
    for (int& index : _charFormat) {
        if (remap[index] < 0) {
            remap[index] = static_cast<int>(kept.size());
            kept.push_back(_formats[index]);
        }
        index = remap[index];
    }
    _formats = std::move(kept);
    _compactAt = std::max(COMPACT_THRESHOLD, 2 * _formats.size());
    indexFormats();
}

void FormattedText::replace(int begin, int end, std::u32string_view text,
                            const TextFormat& format) {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    // The format is interned before the edit. When the text is empty, no character points to it
    // and the compaction that follows may drop it.
    int index = intern(format);
    _chars.replace(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin), text);
    _charFormat.erase(_charFormat.begin() + begin, _charFormat.begin() + end);
    _charFormat.insert(_charFormat.begin() + begin, text.size(), index);
    compactFormats();
}

void FormattedText::clear() {
    _chars.clear();
    _charFormat.clear();
    _formats.clear();
    _formatIndex.clear();
    _compactAt = COMPACT_THRESHOLD;
}

void FormattedText::applyFormat(int begin, int end, const TextFormat& format) {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    // Each distinct old format maps to one new one; remember the mapping over the span.
    std::vector<int> remap(_formats.size(), -1);
    for (int i = begin; i < end; ++i) {
        int old = _charFormat[i];
        if (old >= static_cast<int>(remap.size())) remap.resize(old + 1, -1);
        if (remap[old] < 0) {
            TextFormat changed = _formats[old];
            changed.overlay(format);
            remap[old] = intern(changed);
        }
        _charFormat[i] = remap[old];
    }
    compactFormats();
}

TextFormat FormattedText::commonFormat(int begin, int end, const TextFormat& fallback) const {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    if (begin == end) return fallback;
    TextFormat common = _formats[_charFormat[begin]];
    int last = _charFormat[begin];
    // Runs of one index are skipped, so keepCommon runs once for each change of format.
    for (int i = begin + 1; i < end; ++i) {
        if (_charFormat[i] == last) continue;
        last = _charFormat[i];
        common.keepCommon(_formats[last]);
    }
    return common;
}

}  // namespace platform
