#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The format of a font file, told by its first bytes. Fonts are read from sfnt files (TrueType,
// OpenType), WOFF files and TrueType collections, whose sizes FontTableDirectory checks before
// FreeType reads them. FreeType reads many more formats whose costs nothing checks: a BDF file
// of 1.8 MB whose 20,000 empty glyphs each declared 500 x 500 pixels took 650 MB and 4 s to
// load. Every other format is refused before FreeType sees it, by name where it is a known
// font format.
class FontFormat {
public:
    static constexpr const char* READ_FORMATS =
        "fonts are read from TrueType/OpenType (sfnt), WOFF and TrueType collections";

    // Whether a 4-byte tag is the version an sfnt font starts with: TrueType (1.0 and Apple's
    // "true"), CFF ("OTTO") and PostScript in an sfnt ("typ1").
    static bool isSfntVersion(std::string_view tag);
    // Whether the bytes start as a font that is read: sfnt, WOFF or a collection.
    static bool isRead(const std::uint8_t* data, std::size_t size);
    // Why bytes that are not read are refused, naming their format where it is a known one
    // ("is a BDF font; fonts are read from ..."); `unknown` for bytes of no known format.
    static std::string refusal(const std::uint8_t* data, std::size_t size, const char* unknown);
};

}  // namespace platform
