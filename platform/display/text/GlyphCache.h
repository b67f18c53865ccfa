#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_SizeRec_* FT_Size;
typedef struct FT_GlyphSlotRec_* FT_GlyphSlot;

namespace platform {

// Rasterised glyphs of one face at one pixel size, made on first use and kept. Coverage is
// 8-bit grey; positions and advances are whole pixels (hinted), so text laid out with them is
// crisp and the same on every run.
//
// A glyph whose outline reaches farther from its origin than MAX_REACH_IN_SIZES times the size is
// damaged: FreeType would make, and fill, a bitmap of all of it (a font with outlines thousands
// of ems long took seconds and hundreds of MB for each glyph at 12 px, and drew nothing above
// 23 px, where its bitmaps grow past FreeType's limit). Such a glyph keeps its advance, has no
// pixels and is told to the damage report.
class GlyphCache {
public:
    static constexpr double MAX_REACH_IN_SIZES = 8;
    // Told, in words, what is wrong with each damaged glyph as it is met.
    using DamageReport = std::function<void(const std::string&)>;

    struct Glyph {
        int advance = 0;  // pen advance in pixels
        int left = 0;     // bitmap offset from the pen position
        int top = 0;      // bitmap top above the baseline
        int width = 0;
        int height = 0;
        unsigned index = 0;  // glyph index in the face, 0 when the face has no such character
        std::vector<std::uint8_t> coverage;  // width * height, row by row
    };

    GlyphCache(FT_Face face, double size, bool emboldened, bool slanted,
               DamageReport reportDamage = {});
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    const Glyph& glyph(char32_t c);
    // Extra spacing between two characters from the face's kerning table (0 without one).
    int kerning(char32_t left, char32_t right);

    double size() const { return _size; }
    double ascent() const { return _ascent; }
    double descent() const { return _descent; }
    // Thickness and offset below the baseline of an underline, in pixels.
    int underlineThickness() const { return _underlineThickness; }
    int underlinePosition() const { return _underlinePosition; }

private:
    void activate();
    Glyph rasterise(char32_t c);
    bool reachesTooFar(FT_GlyphSlot slot, char32_t c) const;

    FT_Face _face;
    FT_Size _ftSize = nullptr;
    double _size;
    bool _emboldened;
    bool _slanted;
    long _maxReach;  // in 1/64 pixel
    DamageReport _reportDamage;
    double _ascent = 0;
    double _descent = 0;
    int _underlineThickness = 1;
    int _underlinePosition = 1;
    // Latin-1 glyphs by code, the rest by map: most text never leaves the first range.
    static constexpr char32_t DIRECT = 256;
    std::vector<Glyph> _direct;
    std::vector<bool> _directLoaded;
    std::unordered_map<char32_t, Glyph> _glyphs;
};

}  // namespace platform
