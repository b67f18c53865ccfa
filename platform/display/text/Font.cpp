/*
 * Keeps a process-wide list of fonts, one per family and style, and resolves text requests against
 * it. Fonts come from files (cached by path, and registered under their own family unless that
 * family and style is already there), from byte buffers (registered only through registerFont),
 * or, as a last resort, from the first system font path that loads. match scores the registered
 * fonts by name and style and reports when bold or italic must be synthesised because the chosen
 * face lacks it.
 */
#include "platform/display/text/Font.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/display/text/FontStyle.h"
#include "platform/display/text/FontType.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/DataFile.h"

namespace platform {

namespace {

// A function-local static exists from its first use on, whatever the order of static
// initialisation elsewhere.
std::vector<Ref<Font>>& registry() {
    static std::vector<Ref<Font>> fonts;
    return fonts;
}

// FreeType takes a font's length as a long; the fonts' buffers are Int-sized like any other.
constexpr std::size_t MAX_FONT_BYTES = static_cast<std::size_t>(INT32_MAX);

// The font file's bytes; false, with the reason, when it cannot be read or is empty.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& problem) {
    std::optional<std::vector<std::uint8_t>> bytes =
        DataFile::readWhole(path, MAX_FONT_BYTES, problem);
    // A file that reads successfully but holds no bytes is still refused, with DataFile::EMPTY as
    // the reason.
    if (bytes && bytes->empty()) problem = DataFile::EMPTY;
    if (!bytes || bytes->empty()) return false;
    out = std::move(*bytes);
    return true;
}

const char* styleOf(bool bold, bool italic) {
    if (bold && italic) return FontStyle::BOLD_ITALIC;
    if (bold) return FontStyle::BOLD;
    if (italic) return FontStyle::ITALIC;
    return FontStyle::REGULAR;
}

bool isRegistered(const std::string& family, const std::string& style) {
    const auto& fonts = registry();
    return std::any_of(fonts.begin(), fonts.end(), [&](const Ref<Font>& f) {
        return f->get_fontName() == family && f->get_fontStyle() == style;
    });
}

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// System fonts tried, in order, for families that nobody registered.
const char* const DEVICE_FONT_PATHS[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};

}  // namespace

bool Font::load(std::vector<std::uint8_t> bytes, const std::string& familyName,
                const char* fontType, std::string* problem) {
    Ref<FontFace> face = FontFace::load(std::move(bytes), problem);
    if (!face) return false;
    _face = face;
    // An empty family name means the face's own one. The face is renamed to match, so the face and
    // the font give the same name.
    _fontName = familyName.empty() ? face->familyName() : familyName;
    face->setName(_fontName);
    _fontStyle = styleOf(face->isBold(), face->isItalic());
    _fontType = fontType;
    return true;
}

Ref<Font> Font::fromFile(const std::string& path, std::string* problem) {
    // A failed path keeps a null entry here, so each later call for it tries to read it again.
    static std::map<std::string, Ref<Font>> loaded;  // fonts never change once loaded
    Ref<Font>& font = loaded[path];
    if (!font) {
        std::string why;
        std::vector<std::uint8_t> bytes;
        auto made = make<Font>();
        if (readFile(path, bytes, why) &&
            made->load(std::move(bytes), {}, FontType::EMBEDDED, &why)) {
            // The face is named by its path, while the Font keeps the family name as its fontName.
            made->_face->setName(path);
            font = made;
        }
        // `problem` is set only when the file is loaded by this call; a cached font leaves it
        // untouched.
        if (problem) *problem = why;
        if (!font) return nullptr;
    }
    // A font file is usable by its own family name, unless the program registered that
    // family and style itself.
    if (!isRegistered(font->_fontName, font->_fontStyle)) registerFont(font);
    return font;
}

Ref<Font> Font::fromBytes(std::vector<std::uint8_t> bytes, const std::string& familyName) {
    auto font = make<Font>();
    if (!font->load(std::move(bytes), familyName, FontType::EMBEDDED)) return nullptr;
    return font;
}

Ref<Font> Font::fromBytes(const ByteArray& bytes, const std::string& familyName) {
    return fromBytes(bytes.bytes(), familyName);
}

void Font::registerFont(const Ref<Font>& font) {
    if (!font || !font->_face) return;
    auto& fonts = registry();
    auto same = std::find_if(fonts.begin(), fonts.end(), [&](const Ref<Font>& f) {
        return f->_fontName == font->_fontName && f->_fontStyle == font->_fontStyle;
    });
    // A font of the same family and style is replaced, and the newcomer goes to the end.
    if (same != fonts.end()) fonts.erase(same);
    fonts.push_back(font);
}

std::vector<Ref<Font>> Font::enumerateFonts(bool enumerateDeviceFonts) {
    std::vector<Ref<Font>> fonts = registry();
    if (enumerateDeviceFonts) {
        // The fallback is added only to the returned copy, never to the registry.
        if (Ref<Font> device = deviceFallback()) fonts.push_back(device);
    }
    return fonts;
}

void Font::clearRegistry() { registry().clear(); }

Ref<Font> Font::deviceFallback() {
    // Loaded once, on the first call. If no path loads, the null result is kept and never retried.
    static Ref<Font> device = [] {
        for (const char* path : DEVICE_FONT_PATHS) {
            std::vector<std::uint8_t> bytes;
            std::string ignored;
            if (!readFile(path, bytes, ignored)) continue;
            auto font = make<Font>();
            if (font->load(std::move(bytes), {}, FontType::DEVICE)) return font;
        }
        return Ref<Font>();
    }();
    return device;
}

Font::Match Font::match(const std::string& family, bool bold, bool italic) {
    const auto& fonts = registry();
    // Best: the family in the wanted style; then the family in any style, regular first;
    // the family's name is compared exactly, and failing that without regard to case.
    const char* wanted = styleOf(bold, italic);
    Ref<Font> best;
    int bestScore = 0;
    for (const Ref<Font>& f : fonts) {
        int score = 0;
        // An exact name scores 4 and a case-insensitive one 2. The wanted style adds 1, regular
        // adds nothing and any other style takes 1 away. For a bold request, exact bold scores 5,
        // exact regular 4, and exact italic and case-insensitive bold both 3, where the earlier
        // one wins the tie. Any name match scores at least 1, so it beats none.
        if (f->_fontName == family) score = 4;
        else if (sameNameIgnoringCase(f->_fontName, family)) score = 2;
        else continue;
        if (f->_fontStyle == wanted) score += 1;
        else if (f->_fontStyle != FontStyle::REGULAR) score -= 1;
        if (score > bestScore) {
            best = f;
            bestScore = score;
        }
    }
    // With no name match, the device font is used, then the first registered font; with neither,
    // the Match stays empty.
    if (!best) best = deviceFallback();
    if (!best && !fonts.empty()) best = fonts.front();
    Match m;
    if (!best) return m;
    m.face = best->_face;
    // The flags compare the request with the face actually found, so a bold request met by a
    // regular face is emboldened.
    m.emboldened = bold && !m.face->isBold();
    m.slanted = italic && !m.face->isItalic();
    return m;
}

void Font::registerClass() {
    // Script calls to enumerateFonts without an argument get false, so device fonts are left out
    // unless asked for.
    ClassInfo::define<Font>("platform.display.Font")
        .property("fontName", &Font::get_fontName)
        .property("fontStyle", &Font::get_fontStyle)
        .property("fontType", &Font::get_fontType)
        .staticMethod("registerFont", &Font::registerFont)
        .staticMethod("enumerateFonts", &Font::enumerateFonts, {Dynamic(false)});
}

}  // namespace platform
