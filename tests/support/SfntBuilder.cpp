/*
 * Builds font files byte by byte, with every number big-endian. sfntOf writes a 12-byte offset
 * table and one 16-byte record per table, then the table bodies, each padded to four bytes.
 * tablesOf and packedTables read such a directory back. packedTables feeds woffOf, which writes a
 * 44-byte header and 20-byte records pointing at the stored bytes. collectionOf places whole sfnt
 * fonts after a 'ttcf' header and shifts each font's table offsets by where that font now starts.
 */
#include "SfntBuilder.h"

#include <zlib.h>

#include <bit>

namespace testsupport {

namespace {

// The offset table holds the version, the table count and three search hints; a record holds the
// tag, checksum, offset and length.
constexpr std::uint32_t OFFSET_TABLE_BYTES = 12, TABLE_RECORD_BYTES = 16;
constexpr std::uint32_t WOFF_HEADER_BYTES = 44, WOFF_RECORD_BYTES = 20;

// at() throws std::out_of_range on bytes too short for the directory rather than reading past
// them.
std::uint32_t readBig32(const FontBytes& bytes, std::size_t at) {
    return std::uint32_t(bytes.at(at)) << 24 | std::uint32_t(bytes.at(at + 1)) << 16 |
           std::uint32_t(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
}

void writeBig32(FontBytes& bytes, std::size_t at, std::uint32_t value) {
    for (int b = 0; b < 4; ++b) bytes.at(at + b) = static_cast<std::uint8_t>(value >> (24 - 8 * b));
}

std::uint32_t tableCount(const FontBytes& font) { return std::uint32_t(font.at(4)) << 8 | font[5]; }

// Zero-fills up to the next multiple of four: 13 bytes become 16, and 16 stay 16.
void padToFour(FontBytes& bytes) { bytes.resize((bytes.size() + 3) / 4 * 4, 0); }

// The directory's search hints: the records a binary search covers (the largest power of two
// not above the count) in bytes, its number of steps, and the bytes of records left over.
void appendSearchHints(FontBytes& out, std::uint32_t count) {
    // Five tables give covered 4 and hints 64, 2 and 16. No tables give covered 1, so the hints
    // are 16, 0 and 0.
    const std::uint32_t covered = count ? std::bit_floor(count) : 1;
    appendBig(out, TABLE_RECORD_BYTES * covered, 2);
    appendBig(out, static_cast<std::uint32_t>(std::countr_zero(covered)), 2);
    appendBig(out, TABLE_RECORD_BYTES * (count > covered ? count - covered : 0), 2);
}

}  // namespace

void appendBig(FontBytes& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

FontBytes sfntOf(const SfntTables& tables) {
    const auto count = static_cast<std::uint32_t>(tables.size());
    FontBytes font, data;
    // 0x00010000 is the version that marks TrueType outlines.
    appendBig(font, 0x00010000, 4);
    appendBig(font, count, 2);
    appendSearchHints(font, count);
    for (const auto& [tag, body] : tables) {
        font.insert(font.end(), tag.begin(), tag.end());
        // The checksum, left zero.
        appendBig(font, 0, 4);
        // The offset counts from the file start: past the whole directory, then past the padded
        // bodies before this one. With two tables, the first starts at 12 + 32 = 44.
        appendBig(font,
                  OFFSET_TABLE_BYTES + TABLE_RECORD_BYTES * count +
                      static_cast<std::uint32_t>(data.size()),
                  4);
        appendBig(font, static_cast<std::uint32_t>(body.size()), 4);
        data.insert(data.end(), body.begin(), body.end());
        padToFour(data);
    }
    font.insert(font.end(), data.begin(), data.end());
    return font;
}

// A repeated tag keeps the last table read.
SfntTables tablesOf(const FontBytes& font) {
    SfntTables tables;
    for (std::uint32_t i = 0; i < tableCount(font); ++i) {
        const std::size_t record = OFFSET_TABLE_BYTES + TABLE_RECORD_BYTES * i;
        const std::uint32_t offset = readBig32(font, record + 8);
        const std::uint32_t length = readBig32(font, record + 12);
        tables[std::string(font.begin() + record, font.begin() + record + 4)] =
            FontBytes(font.begin() + offset, font.begin() + offset + length);
    }
    return tables;
}

FontBytes zlibPacked(const std::uint8_t* bytes, std::size_t length) {
    // compressBound is the largest stream compress can produce, so the buffer fits before
    // compressing and is then trimmed to the length written.
    FontBytes packed(::compressBound(static_cast<uLong>(length)));
    uLongf packedLength = packed.size();
    ::compress(packed.data(), &packedLength, bytes, static_cast<uLong>(length));
    packed.resize(packedLength);
    return packed;
}

std::vector<WoffTable> packedTables(const FontBytes& font) {
    std::vector<WoffTable> tables;
    for (std::uint32_t i = 0; i < tableCount(font); ++i) {
        const std::size_t record = OFFSET_TABLE_BYTES + TABLE_RECORD_BYTES * i;
        const std::uint32_t offset = readBig32(font, record + 8),
                            length = readBig32(font, record + 12);
        FontBytes packed = zlibPacked(font.data() + offset, length);
        // A stored length equal to the unpacked length means the table is kept as it is, so a
        // stream that is no smaller is replaced by the raw bytes.
        if (packed.size() >= length)
            packed.assign(font.data() + offset, font.data() + offset + length);
        tables.push_back({std::string(font.begin() + record, font.begin() + record + 4),
                          std::move(packed), length});
    }
    return tables;
}

FontBytes woffOf(const std::vector<WoffTable>& tables) {
    const auto count = static_cast<std::uint32_t>(tables.size());
    // The size of the sfnt this file unpacks to: its directory plus each table padded to four.
    std::uint32_t unpacked = OFFSET_TABLE_BYTES + TABLE_RECORD_BYTES * count;
    FontBytes directory, data;
    for (const WoffTable& table : tables) {
        directory.insert(directory.end(), table.tag.begin(), table.tag.end());
        // The offset counts from the start of the WOFF file, past its header and all records.
        appendBig(
            directory,
            WOFF_HEADER_BYTES + WOFF_RECORD_BYTES * count + static_cast<std::uint32_t>(data.size()),
            4);
        appendBig(directory, static_cast<std::uint32_t>(table.packed.size()), 4);
        appendBig(directory, table.unpackedLength, 4);
        appendBig(directory, 0, 4);  // checksum
        data.insert(data.end(), table.packed.begin(), table.packed.end());
        padToFour(data);
        unpacked += (table.unpackedLength + 3) / 4 * 4;
    }
    // The signature, then the flavor 0x00010000 of a TrueType font.
    FontBytes out = {'w', 'O', 'F', 'F', 0, 1, 0, 0};
    // The length of the whole file.
    appendBig(out, WOFF_HEADER_BYTES + static_cast<std::uint32_t>(directory.size() + data.size()),
              4);
    appendBig(out, count, 2);
    appendBig(out, 0, 2);
    appendBig(out, unpacked, 4);
    appendBig(out, 1, 2);  // version 1.0
    appendBig(out, 0, 2);
    // Zero-fills the metadata and private-data offsets and lengths up to the 44-byte header.
    out.resize(WOFF_HEADER_BYTES, 0);  // no metadata, no private data
    out.insert(out.end(), directory.begin(), directory.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

FontBytes collectionOf(const std::vector<FontBytes>& fonts) {
    FontBytes collection = {'t', 't', 'c', 'f'};
    appendBig(collection, 0x00010000, 4);  // version 1.0: no signature
    appendBig(collection, static_cast<std::uint32_t>(fonts.size()), 4);
    const std::size_t offsets = collection.size();
    // One zeroed offset slot per font, each written once that font is placed.
    collection.resize(offsets + 4 * fonts.size(), 0);
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        const auto start = static_cast<std::uint32_t>(collection.size());
        writeBig32(collection, offsets + 4 * f, start);
        collection.insert(collection.end(), fonts[f].begin(), fonts[f].end());
        for (std::uint32_t i = 0; i < tableCount(fonts[f]); ++i) {
            // Eight bytes into a record lies its offset field, which is moved by the font's start.
            const std::size_t offset = start + OFFSET_TABLE_BYTES + TABLE_RECORD_BYTES * i + 8;
            writeBig32(collection, offset, readBig32(collection, offset) + start);
        }
        // Padding keeps the next font's start on a four-byte boundary.
        padToFour(collection);
    }
    return collection;
}

}  // namespace testsupport
