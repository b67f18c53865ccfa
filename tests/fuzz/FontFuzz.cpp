// Feeds arbitrary bytes to the font loader, the way a damaged font file reaches it from the
// asset folder, and draws a few characters with any font it accepts, plain and with synthetic
// bold and slant. Every input must end in a font or a refusal, and a drawn glyph's coverage
// must hold exactly one value per pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/text/Font.h"
#include "platform/display/text/FontFace.h"
#include "platform/display/text/GlyphCache.h"
#include "QuietTarget.h"

// A damaged glyph names its font on standard error, once for each font: the target's own output
// goes (-close_fd_mask=2, unless the command line says otherwise; libFuzzer's and the sanitizers'
// reports stay), so that it does not grow with the inputs run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzquiet::closeTargetStandardError(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto font = platform::Font::fromBytes(std::vector<std::uint8_t>(data, data + size));
    if (!font) return 0;
    if (!font->face()) __builtin_trap();
    const char32_t sample[] = {U'A', U'g', U'0', U' ', U'\u00E9', U'\u20AC'};
    for (bool styled : {false, true}) {
        platform::GlyphCache& glyphs = font->face()->cache(12, styled, styled);
        char32_t previous = 0;
        for (char32_t c : sample) {
            const auto& glyph = glyphs.glyph(c);
            if (glyph.width < 0 || glyph.height < 0 ||
                glyph.coverage.size() != static_cast<std::size_t>(glyph.width) * glyph.height)
                __builtin_trap();
            if (previous) glyphs.kerning(previous, c);
            previous = c;
        }
    }
    return 0;
}
