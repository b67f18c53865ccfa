#include "platform/display/text/FontTableDirectory.h"

#include <algorithm>
#include <string_view>

#include "platform/display/text/FontFormat.h"
#include "platform/runtime/DataFile.h"
#include "platform/runtime/PrintableText.h"

namespace platform {

namespace {

// The offset table: version, number of tables, three search hints; then 16 bytes a table:
// tag, checksum, offset, length.
constexpr std::size_t OFFSET_TABLE_BYTES = 12;
constexpr std::size_t TABLE_RECORD_BYTES = 16;
// A collection's header: tag, version, number of fonts, then each font's offset table.
constexpr std::size_t COLLECTION_HEADER_BYTES = 12;
// A WOFF header: signature, flavour, length, number of tables, a reserved word, the size of the
// font it unpacks to, and more; then 20 bytes a table: tag, offset, packed and unpacked length,
// checksum.
constexpr std::size_t WOFF_HEADER_BYTES = 44;
constexpr std::size_t WOFF_TABLE_RECORD_BYTES = 20;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint16_t bigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

std::string_view tagAt(const std::uint8_t* p) { return {reinterpret_cast<const char*>(p), 4}; }

std::string pastTheEnd(const std::string& what, std::uint64_t end, std::size_t size) {
    return "damaged: " + what + " runs past the end of the file (to byte " + std::to_string(end) +
           " of " + std::to_string(size) + ")";
}

std::string tooManyTables(std::uint16_t tables) {
    return "has " + std::to_string(tables) + " tables, more than a font may hold (" +
           std::to_string(FontTableDirectory::MAX_TABLES) + ")";
}

// The tables of the font whose offset table starts at `start`.
std::string problemInFont(const std::uint8_t* data, std::size_t size, std::uint64_t start) {
    if (start + OFFSET_TABLE_BYTES > size)
        return pastTheEnd("its table directory", start + OFFSET_TABLE_BYTES, size);
    const std::uint16_t tables = bigEndian16(data + start + 4);
    if (tables > FontTableDirectory::MAX_TABLES) return tooManyTables(tables);
    const std::uint64_t records = start + OFFSET_TABLE_BYTES;
    const std::uint64_t recordsEnd = records + std::uint64_t(tables) * TABLE_RECORD_BYTES;
    if (recordsEnd > size) return pastTheEnd("its table directory", recordsEnd, size);
    for (std::uint16_t i = 0; i < tables; ++i) {
        const std::uint8_t* record = data + records + std::uint64_t(i) * TABLE_RECORD_BYTES;
        const std::uint64_t end = std::uint64_t(bigEndian32(record + 8)) + bigEndian32(record + 12);
        if (end > size)
            return pastTheEnd("its table \"" + PrintableText::of(tagAt(record)) + "\"", end, size);
    }
    return {};
}

// The size of the sfnt font a WOFF file unpacks to, by its header, or by its tables' unpacked
// lengths (each padded to four bytes) where they add up to more; 0 when the directory is cut
// short (FreeType refuses such a file by itself, before it unpacks anything).
std::uint64_t woffUnpackedBytes(const std::uint8_t* data, std::size_t size) {
    if (size < WOFF_HEADER_BYTES) return 0;
    const std::uint16_t tables = bigEndian16(data + 12);
    if (WOFF_HEADER_BYTES + std::uint64_t(tables) * WOFF_TABLE_RECORD_BYTES > size) return 0;
    std::uint64_t tablesBytes = OFFSET_TABLE_BYTES + std::uint64_t(tables) * TABLE_RECORD_BYTES;
    for (std::uint16_t i = 0; i < tables; ++i) {
        const std::uint8_t* record = data + WOFF_HEADER_BYTES + i * WOFF_TABLE_RECORD_BYTES;
        tablesBytes += (std::uint64_t(bigEndian32(record + 12)) + 3) / 4 * 4;
    }
    return std::max<std::uint64_t>(bigEndian32(data + 16), tablesBytes);
}

std::string problemInWoff(const std::uint8_t* data, std::size_t size) {
    if (size >= WOFF_HEADER_BYTES && bigEndian16(data + 12) > FontTableDirectory::MAX_TABLES)
        return tooManyTables(bigEndian16(data + 12));
    const std::uint64_t unpacked = woffUnpackedBytes(data, size);
    if (unpacked <= FontTableDirectory::MAX_UNPACKED_BYTES) return {};
    return "too large: it unpacks to " + std::to_string(unpacked) +
           " bytes, more than a font may take (" +
           DataFile::sizeInWords(FontTableDirectory::MAX_UNPACKED_BYTES) + ")";
}

}  // namespace

std::string FontTableDirectory::problemIn(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 4) return {};
    const std::string_view tag = tagAt(data);
    if (FontFormat::isSfntVersion(tag)) return problemInFont(data, size, 0);
    if (tag == "wOFF") return problemInWoff(data, size);
    if (tag != "ttcf") return {};
    // Of a collection, the first font is the one loaded (FontFace).
    if (size < COLLECTION_HEADER_BYTES + 4)
        return pastTheEnd("its collection header", COLLECTION_HEADER_BYTES + 4, size);
    return problemInFont(data, size, bigEndian32(data + COLLECTION_HEADER_BYTES));
}

}  // namespace platform
