#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The table directory of an sfnt font file (TrueType, OpenType, and collections of them): where
// each table lies in the file. FreeType loads a font whose tables run past the end of the file
// (a file cut short) without a word, leaving out what is missing, so that its glyphs then draw
// as nothing; such a file is found here before it is loaded.
//
// The directory of a WOFF file (an sfnt font with its tables packed) states what each table
// unpacks to. FreeType takes memory for the whole unpacked font, on the header's word, and
// keeps it as long as the font: a file of 2 MB unpacked to 2 GiB of zeros. Such a file is
// refused here, before anything is unpacked.
//
// FreeType's cost of loading a font grows with the square of its number of tables (65,000
// tables took a second); real fonts hold a few dozen. A font of more than MAX_TABLES is refused.
class FontTableDirectory {
public:
    static constexpr std::uint16_t MAX_TABLES = 1024;

    // The most a WOFF font may unpack to: the largest fonts (every CJK glyph in one file) hold
    // about 20 MB.
    static constexpr std::uint64_t MAX_UNPACKED_BYTES = std::uint64_t(32) << 20;

    // Why the font's directory does not fit the file (a table, or the directory itself, runs past
    // its end), holds more than MAX_TABLES or, of a WOFF font, unpacks to more than
    // MAX_UNPACKED_BYTES, in words; empty when
    // it fits or the data is neither (other formats are refused by FontFormat). Of a collection,
    // the first font is checked: the one that is loaded.
    static std::string problemIn(const std::uint8_t* data, std::size_t size);
};

}  // namespace platform
