#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Font files put together from their tables, for tests that need a font of a given shape: an
// sfnt font (TrueType/OpenType) of tables, a WOFF file of an sfnt font's tables, and a TrueType
// collection of sfnt fonts. No checksums are computed: FreeType does not check them.
namespace testsupport {

using FontBytes = std::vector<std::uint8_t>;
// Tables by tag; a map keeps them in the order of their tags, the order a font's directory wants.
using SfntTables = std::map<std::string, FontBytes>;

// Appends the `bytes` low bytes of `value`, most significant first, as font files store numbers.
void appendBig(FontBytes& out, std::uint32_t value, int bytes);

// A TrueType sfnt font of the tables, each starting on a four-byte boundary.
FontBytes sfntOf(const SfntTables& tables);
// The tables of an sfnt font, as its directory places them.
SfntTables tablesOf(const FontBytes& font);

// A table of a WOFF file: its tag, the bytes stored and how long it is unpacked.
struct WoffTable {
    std::string tag;
    FontBytes packed;  // as stored: zlib's stream, or the table itself
    std::uint32_t unpackedLength;
};

// zlib's stream of the bytes, as a WOFF table stores them.
FontBytes zlibPacked(const std::uint8_t* bytes, std::size_t length);

// The tables of an sfnt font, each packed by zlib (or kept as it is where that is no smaller).
std::vector<WoffTable> packedTables(const FontBytes& font);

// A WOFF file of the tables (their tags in order), for a TrueType font.
FontBytes woffOf(const std::vector<WoffTable>& tables);

// A TrueType collection of the sfnt fonts, each whole after the collection's header, its table
// offsets (counted from the start of the file) moved by where it now starts.
FontBytes collectionOf(const std::vector<FontBytes>& fonts);

}  // namespace testsupport
