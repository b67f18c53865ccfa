#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/text/FontFace.h"
#include "platform/display/text/FontType.h"
#include "platform/runtime/ByteArray.h"
#include "platform/runtime/Ref.h"

namespace platform {

// A font that text fields can use, and the registry of fonts by family name.
//
// A font is loaded from a file or a block of bytes. It may be given a family name of the
// caller's choosing, whatever name the file declares: registered, it then serves every text
// format that asks for that family. Fonts that the program does not register are looked up
// among a few system fonts (device fonts); a family nobody provides falls back to the first
// device font found, so text always shows.
class Font : public Object {
public:
    Font() = default;

    // Null when the file cannot be read or is not a font, or a damaged one (an sfnt font whose
    // tables run past the end of the file: it would draw nothing), or a WOFF font that unpacks
    // to more than a font may take; `problem` (when given) then says why. Warnings about the
    // font's glyphs name it by this path. The family is the file's own, and the font is registered
    // under it unless that family and style are registered already. A path is read once; later
    // calls return the same font.
    static Ref<Font> fromFile(const std::string& path, std::string* problem = nullptr);
    // Null when the bytes are not a font. An empty family keeps the name the data declares.
    static Ref<Font> fromBytes(std::vector<std::uint8_t> bytes, const std::string& familyName = {});
    static Ref<Font> fromBytes(const ByteArray& bytes, const std::string& familyName = {});

    const std::string& get_fontName() const { return _fontName; }
    const std::string& get_fontStyle() const { return _fontStyle; }  // a FontStyle value
    const std::string& get_fontType() const { return _fontType; }    // a FontType value
    const Ref<FontFace>& face() const { return _face; }

    // Makes the font available under its family name and style; a font registered earlier
    // under the same name and style is replaced. Fonts without data are ignored.
    static void registerFont(const Ref<Font>& font);
    // The registered fonts, in registration order, and with device fonts the system ones found.
    static std::vector<Ref<Font>> enumerateFonts(bool enumerateDeviceFonts = false);
    // Forgets every registered font (fields keep the faces they already use).
    static void clearRegistry();

    // The face to draw a family in a style with, and which of bold and italic the face lacks
    // and must be synthesised. `face` is null only when no font at all can be found.
    struct Match {
        Ref<FontFace> face;
        bool emboldened = false;
        bool slanted = false;
    };
    static Match match(const std::string& family, bool bold, bool italic);

    static void registerClass();

protected:
    // For fonts built from data the program carries: loads the face and takes its names.
    bool load(std::vector<std::uint8_t> bytes, const std::string& familyName,
              const char* fontType = FontType::EMBEDDED, std::string* problem = nullptr);

private:
    static Ref<Font> deviceFallback();

    std::string _fontName;
    std::string _fontStyle;
    std::string _fontType;
    Ref<FontFace> _face;
};

}  // namespace platform
