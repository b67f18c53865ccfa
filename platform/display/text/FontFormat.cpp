#include "platform/display/text/FontFormat.h"

namespace platform {

namespace {

// A format FreeType would read by its signature, and what it is called.
struct KnownFormat {
    std::string_view signature;
    const char* name;
};

// Windows fonts (.fon) are executables; PostScript fonts start as their header comment says,
// Type 1 also in the binary segments of a .pfb file; compressed files are how FreeType is given
// PCF fonts.
constexpr KnownFormat OTHER_FORMATS[] = {
    {"STARTFONT", "a BDF font"},
    {{"\1fcp", 4}, "a PCF font"},
    {"wOF2", "a WOFF2 font"},
    {"%!PS-AdobeFont", "a PostScript Type 1 font"},
    {"%!FontType1", "a PostScript Type 1 font"},
    {{"\x80\x01", 2}, "a PostScript Type 1 font"},
    {"%!PS-TrueTypeFont", "a PostScript Type 42 font"},
    {"%!PS-Adobe-3.0 Resource-CIDFont", "a PostScript CID font"},
    {{"\1\0\4", 3}, "a bare CFF font"},
    {"PFR0", "a PFR font"},
    {"MZ", "a Windows font"},
    {{"\x1F\x8B", 2}, "a gzip-compressed file"},
    {{"\x1F\x9D", 2}, "an LZW-compressed file"},
    {"BZh", "a bzip2-compressed file"},
};

std::string_view start(const std::uint8_t* data, std::size_t size, std::size_t bytes) {
    return {reinterpret_cast<const char*>(data), size < bytes ? size : bytes};
}

}  // namespace

bool FontFormat::isSfntVersion(std::string_view tag) {
    return tag == std::string_view("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" ||
           tag == "typ1";
}

bool FontFormat::isRead(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 4) return false;
    const std::string_view tag = start(data, size, 4);
    return isSfntVersion(tag) || tag == "wOFF" || tag == "ttcf";
}

std::string FontFormat::refusal(const std::uint8_t* data, std::size_t size, const char* unknown) {
    for (const KnownFormat& format : OTHER_FORMATS)
        if (data && start(data, size, format.signature.size()) == format.signature)
            return std::string("is ") + format.name + "; " + READ_FORMATS;
    return unknown;
}

}  // namespace platform
