#include "platform/display/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/display/text/FontFormat.h"
#include "platform/display/text/FontTableDirectory.h"
#include "platform/display/text/GlyphCache.h"
#include "platform/runtime/PrintableText.h"

namespace platform {

namespace {

constexpr double MAX_GLYPH_SIZE = 1000;
// Longer names (paths deep in a folder tree) are shortened in a warning.
constexpr std::size_t NAME_LIMIT = 200;

// One FreeType library for the process. It is never released: faces may be dropped during
// static destruction, after any owner of the library would be gone.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return lib;
}

}  // namespace

Ref<FontFace> FontFace::load(std::vector<std::uint8_t> bytes, std::string* problem) {
    FT_Library lib = library();
    std::string why = FontFormat::isRead(bytes.data(), bytes.size())
                          ? FontTableDirectory::problemIn(bytes.data(), bytes.size())
                          : FontFormat::refusal(bytes.data(), bytes.size(), NOT_A_FONT);
    FT_Face face = nullptr;
    if (why.empty() &&
        (!lib ||
         FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0))
        why = NOT_A_FONT;
    if (problem) *problem = why;
    if (!why.empty()) return nullptr;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
        FT_Set_Charmap(face, face->charmaps[0]);
    return Ref<FontFace>::adopt(new FontFace(std::move(bytes), face));
}

// Moving the vector keeps its heap buffer, so the pointer FreeType holds stays valid.
FontFace::FontFace(std::vector<std::uint8_t> bytes, FT_Face face)
    : _bytes(std::move(bytes)), _face(face), _name(familyName()) {}

FontFace::~FontFace() {
    _caches.clear();  // their sizes belong to the face
    FT_Done_Face(_face);
}

std::string FontFace::familyName() const { return _face->family_name ? _face->family_name : ""; }

bool FontFace::isBold() const { return (_face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }
bool FontFace::isItalic() const { return (_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }
bool FontFace::isScalable() const { return FT_IS_SCALABLE(_face); }

GlyphCache& FontFace::cache(double size, bool emboldened, bool slanted) {
    // Sizes are kept in 1/64 pixel, FreeType's own unit, and within what a glyph bitmap can
    // sensibly hold (sizes come from formats that can be written by name).
    double pixels = std::isfinite(size) ? std::clamp(size, 1.0, MAX_GLYPH_SIZE) : 12.0;
    int key = static_cast<int>(std::lround(pixels * 64));
    auto& slot = _caches[{key, emboldened, slanted}];
    if (!slot) {
        slot = std::make_unique<GlyphCache>(
            _face, key / 64.0, emboldened, slanted,
            [this](const std::string& damage) { warnOfDamage(damage); });
    }
    return *slot;
}

void FontFace::warnOfDamage(const std::string& damage) {
    if (_damageTold.exchange(true)) return;
    const std::string font =
        _name.empty() ? "font without a name" : "font " + PrintableText::quoted(_name, NAME_LIMIT);
    const std::string line = "Warning: damaged " + font + ": " + damage + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace platform
