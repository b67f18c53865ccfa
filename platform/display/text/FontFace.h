#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/runtime/Ref.h"

typedef struct FT_FaceRec_* FT_Face;

namespace platform {

class GlyphCache;

// One loaded font file (TrueType/OpenType, WOFF, or the first font of a TrueType collection:
// FontFormat), kept in memory with its bytes, and the glyph caches made from it, one per size and
// synthesised style.
class FontFace : public Object {
public:
    static constexpr const char* NOT_A_FONT = "not a font, or damaged";

    // Null when the data is in another format (FontFormat), or FreeType cannot read it, or it is
    // an sfnt font whose tables run past its end or a WOFF font that unpacks to more than a font
    // may take (FontTableDirectory); `problem` (when given) then says why.
    static Ref<FontFace> load(std::vector<std::uint8_t> bytes, std::string* problem = nullptr);
    ~FontFace() override;

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The family and style the file itself declares.
    std::string familyName() const;
    // What a warning calls the font: its file's path, or the family it was loaded as (at first
    // the family the file declares).
    void setName(std::string name) { _name = std::move(name); }
    bool isBold() const;
    bool isItalic() const;
    bool isScalable() const;

    // The cache for `size` pixels; `emboldened` and `slanted` synthesise bold and italic for
    // faces that lack them. Lives as long as this face. Its first damaged glyph names the font
    // on standard error, once for the face ("Warning: damaged font ...").
    GlyphCache& cache(double size, bool emboldened, bool slanted);

    FT_Face handle() const { return _face; }

private:
    FontFace(std::vector<std::uint8_t> bytes, FT_Face face);
    void warnOfDamage(const std::string& damage);

    std::vector<std::uint8_t> _bytes;  // FreeType reads from this buffer for the face's lifetime
    FT_Face _face;
    std::string _name;
    std::atomic<bool> _damageTold{false};
    std::map<std::tuple<int, bool, bool>, std::unique_ptr<GlyphCache>> _caches;
};

}  // namespace platform
