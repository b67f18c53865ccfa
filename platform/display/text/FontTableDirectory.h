#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The table directory of an sfnt font file (TrueType, OpenType, and collections of them): where
// each table lies in the file. FreeType loads a font whose tables run past the end of the file
// (a file cut short) without a word, leaving out what is missing, so that its glyphs then draw
// as nothing; such a file is found here before it is loaded.
class FontTableDirectory {
public:
    // Why the font's directory does not fit the file (a table, or the directory itself, runs past
    // its end), in words; empty when it fits or the data is no sfnt font (other formats are left
    // to FreeType). Of a collection, the first font is checked: the one that is loaded.
    static std::string problemIn(const std::uint8_t* data, std::size_t size);
};

}  // namespace platform
