#include "ColourProfiles.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace picturetest {

namespace {

// The standard sRGB profile that libpng knows by no MD5 ("sRGB_IEC61966-2-1_noBPC.icc" in its
// table): its length, rendering intent and checksums.
constexpr std::uint32_t SRGB_BYTES = 3024;
constexpr std::uint32_t MEDIA_RELATIVE_INTENT = 1;
constexpr std::uint32_t SRGB_ADLER32 = 0xA054D762;
constexpr std::uint32_t SRGB_CRC32 = 0x5D5129CE;

// Adler-32 sums modulo this prime.
constexpr std::uint32_t ADLER_MODULUS = 65521;
// The spare bytes end in this many three-byte groups that fit the CRC-32: more than its 32 bits,
// so that some of them together make any change to it.
constexpr std::size_t CRC_GROUPS = 48;
constexpr std::size_t HEADER_BYTES = 128;
constexpr std::size_t TAG_ENTRY_BYTES = 12;

struct Xyz {
    double x, y, z;
};
// The connection space's white (D50), and sRGB's primaries adapted to it.
constexpr Xyz D50 = {0.9642, 1.0, 0.8249};
constexpr Xyz SRGB_RED = {0.4361, 0.2225, 0.0139};
constexpr Xyz SRGB_GREEN = {0.3851, 0.7169, 0.0971};
constexpr Xyz SRGB_BLUE = {0.1431, 0.0606, 0.7141};

struct Tag {
    const char* signature;
    std::string data;
};

void appendBig16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

void appendBig32(std::string& out, std::uint32_t value) {
    appendBig16(out, static_cast<std::uint16_t>(value >> 16));
    appendBig16(out, static_cast<std::uint16_t>(value));
}

// ICC's s15Fixed16 numbers.
void appendFixed16(std::string& out, double value) {
    appendBig32(out,
                static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value * 65536))));
}

void appendXyz(std::string& out, const Xyz& xyz) {
    appendFixed16(out, xyz.x);
    appendFixed16(out, xyz.y);
    appendFixed16(out, xyz.z);
}

std::string typeHead(const char* type) { return std::string(type, 4) + std::string(4, '\0'); }

std::string xyzTag(const Xyz& xyz) {
    std::string out = typeHead("XYZ ");
    appendXyz(out, xyz);
    return out;
}

// sRGB's transfer curve, from the encoded value to linear light, in 256 points.
std::string srgbCurveTag() {
    constexpr int POINTS = 256;
    std::string out = typeHead("curv");
    appendBig32(out, POINTS);
    for (int i = 0; i < POINTS; ++i) {
        const double encoded = i / double(POINTS - 1);
        const double linear =
            encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
        appendBig16(out, static_cast<std::uint16_t>(std::lround(linear * 65535)));
    }
    return out;
}

// A version 2 description: the text in ASCII, none in Unicode or ScriptCode.
std::string descriptionTag(const std::string& text) {
    std::string out = typeHead("desc");
    appendBig32(out, static_cast<std::uint32_t>(text.size() + 1));
    out += text + '\0';
    out.append(4 + 4 + 2 + 1 + 67, '\0');
    return out;
}

std::string textTag(const std::string& text) { return typeHead("text") + text + '\0'; }

std::string profileHeader(std::uint32_t length, std::uint32_t intent) {
    std::string out;
    appendBig32(out, length);
    appendBig32(out, 0);           // no preferred colour management module
    appendBig32(out, 0x02100000);  // version 2.1
    out += "mntrRGB XYZ ";         // a display's profile, from RGB to CIE XYZ
    for (const std::uint16_t part : {2024, 1, 1, 0, 0, 0}) appendBig16(out, part);  // made on
    out += "acsp";
    out.append(24, '\0');  // platform, flags, maker, model, attributes
    appendBig32(out, intent);
    appendXyz(out, D50);
    out.append(4 + 16 + 28, '\0');  // creator, MD5 (none), reserved
    return out;
}

// The profile of the header (which states its length) and tags: the tag table, then each tag's
// data on a 4-byte boundary.
std::string assembled(const std::string& header, const std::vector<Tag>& tags) {
    std::string table, data;
    std::size_t at = HEADER_BYTES + 4 + TAG_ENTRY_BYTES * tags.size();
    appendBig32(table, static_cast<std::uint32_t>(tags.size()));
    for (const Tag& tag : tags) {
        table.append(tag.signature, 4);
        appendBig32(table, static_cast<std::uint32_t>(at));
        appendBig32(table, static_cast<std::uint32_t>(tag.data.size()));
        const std::size_t padded = (tag.data.size() + 3) / 4 * 4;
        data += tag.data + std::string(padded - tag.data.size(), '\0');
        at += padded;
    }
    return header + table + data;
}

std::uint32_t adler32Of(const std::string& bytes) {
    return static_cast<std::uint32_t>(::adler32(::adler32(0, nullptr, 0),
                                                reinterpret_cast<const Bytef*>(bytes.data()),
                                                static_cast<uInt>(bytes.size())));
}

std::uint32_t crc32Of(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

unsigned byteAt(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// Sets the `count` bytes at `at` (an even count of zeros) so that the Adler-32 of `bytes` is
// `target`. Its low half sums the bytes: they share out what it lacks (plus the modulus when that
// is little, so that every byte can both give and take below). Its high half counts each byte
// once for every byte from it to the end: one moved from a byte to one d places later takes d.
void fitAdler32(std::string& bytes, std::size_t at, std::size_t count, std::uint32_t target) {
    std::uint32_t lacking =
        ((target & 0xFFFF) + ADLER_MODULUS - (adler32Of(bytes) & 0xFFFF)) % ADLER_MODULUS;
    if (lacking < ADLER_MODULUS / 2) lacking += ADLER_MODULUS;
    for (std::size_t i = 0; i < count; ++i)
        bytes[at + i] = static_cast<char>(lacking / count + (i < lacking % count ? 1 : 0));
    std::uint32_t excess =
        ((adler32Of(bytes) >> 16) + ADLER_MODULUS - (target >> 16)) % ADLER_MODULUS;
    for (std::size_t first = 0; excess > 0 && first < count / 2; ++first) {
        const std::size_t last = count - 1 - first, distance = last - first;
        const std::size_t moved = std::min<std::size_t>(
            {excess / distance, byteAt(bytes, at + first), 255 - byteAt(bytes, at + last)});
        bytes[at + first] = static_cast<char>(byteAt(bytes, at + first) - moved);
        bytes[at + last] = static_cast<char>(byteAt(bytes, at + last) + moved);
        excess -= static_cast<std::uint32_t>(moved * distance);
    }
}

// Flips group `group` of the three-byte groups at `at` between 0, 2, 0 and 1, 0, 1: adding 1,
// taking 2 and adding 1 leaves both halves of the Adler-32 as they were.
void flipGroup(std::string& bytes, std::size_t at, std::size_t group) {
    const std::size_t first = at + 3 * group;
    bytes[first] = static_cast<char>(bytes[first] ^ 1);
    bytes[first + 1] = static_cast<char>(bytes[first + 1] ^ 2);
    bytes[first + 2] = static_cast<char>(bytes[first + 2] ^ 1);
}

// A change to the CRC-32 and the groups whose flips make it.
struct CrcChange {
    std::uint32_t bits;
    std::uint64_t groups;
};

// The change less those of `basis` (each with a leading bit of its own) that it holds.
CrcChange reduced(CrcChange change, const std::vector<CrcChange>& basis) {
    for (const CrcChange& b : basis)
        if ((change.bits ^ b.bits) < change.bits)
            change = {change.bits ^ b.bits, change.groups ^ b.groups};
    return change;
}

// Flips those of the `count` groups at `at` (each 0, 2, 0) that make the CRC-32 of `bytes`
// `target`. CRC-32 is linear in the bits: flipping a group changes it by a pattern of its own,
// whatever else is flipped, so the groups are found by elimination over the patterns.
void fitCrc32(std::string& bytes, std::size_t at, std::size_t count, std::uint32_t target) {
    const std::uint32_t before = crc32Of(bytes);
    std::vector<CrcChange> basis;
    for (std::size_t group = 0; group < count; ++group) {
        flipGroup(bytes, at, group);
        const CrcChange change =
            reduced({crc32Of(bytes) ^ before, std::uint64_t(1) << group}, basis);
        flipGroup(bytes, at, group);
        if (change.bits != 0) basis.push_back(change);
    }
    const CrcChange needed = reduced({before ^ target, 0}, basis);
    for (std::size_t group = 0; group < count; ++group)
        if (needed.groups >> group & 1) flipGroup(bytes, at, group);
}

}  // namespace

std::string standardSrgbProfile() {
    std::vector<Tag> tags = {
        {"desc", descriptionTag("sRGB IEC61966-2.1")},
        {"cprt", textTag("No copyright, use freely")},
        {"wtpt", xyzTag(D50)},
        {"rXYZ", xyzTag(SRGB_RED)},
        {"gXYZ", xyzTag(SRGB_GREEN)},
        {"bXYZ", xyzTag(SRGB_BLUE)},
        {"rTRC", srgbCurveTag()},
        {"gTRC", srgbCurveTag()},
        {"bTRC", srgbCurveTag()},
        {"KsSp", typeHead("data") + std::string("\0\0\0\1", 4)},  // private: the spare bytes
    };
    const std::string header = profileHeader(SRGB_BYTES, MEDIA_RELATIVE_INTENT);
    const std::size_t spare = SRGB_BYTES - assembled(header, tags).size();
    tags.back().data.append(spare, '\0');
    std::string profile = assembled(header, tags);
    // The spare bytes: those that fit the Adler-32 (an even count), then the CRC-32's groups.
    const std::size_t groupsAt = profile.size() - 3 * CRC_GROUPS;
    const std::size_t adlerAt = profile.size() - spare;
    for (std::size_t group = 0; group < CRC_GROUPS; ++group) profile[groupsAt + 3 * group + 1] = 2;
    fitAdler32(profile, adlerAt, (groupsAt - adlerAt) & ~std::size_t(1), SRGB_ADLER32);
    fitCrc32(profile, groupsAt, CRC_GROUPS, SRGB_CRC32);
    if (profile.size() != SRGB_BYTES || adler32Of(profile) != SRGB_ADLER32 ||
        crc32Of(profile) != SRGB_CRC32)
        ADD_FAILURE() << "the sRGB profile's length or checksums do not fit";
    return profile;
}

std::string profileStating(std::uint32_t statedBytes) {
    std::string start = profileHeader(statedBytes, MEDIA_RELATIVE_INTENT);
    appendBig32(start, 0);  // no tags
    return start;
}

}  // namespace picturetest
