#pragma once

#include <string>
#include <vector>

#include "platform/display/text/FontFace.h"
#include "platform/display/text/FormattedText.h"
#include "platform/display/text/TextLineMetrics.h"

namespace platform {

class GlyphCache;

// Breaks formatted text into lines and places every character, in a field's own pixels.
//
// Rules: a 2-pixel gutter on every side; a line break at "\n", "\r" or "\r\n"; with word wrap,
// lines break after the last blank that fits, or inside a word longer than the line; blanks at
// the end of a line may hang past the edge and do not count toward its width. A line is as high
// as its tallest character's ascent + descent, plus the largest leading; paragraph alignment,
// margins and indent come from the paragraph's first character. Positions are whole pixels
// except where justification spreads the blanks.
class TextLayout {
public:
    static constexpr double GUTTER = 2;

    struct Line {
        int begin = 0;  // first character
        int end = 0;    // one past the last character shown (without the line break)
        int next = 0;   // where the next line starts (after the break, if any)
        double x = 0;   // start of the first glyph, relative to the field
        double y = 0;   // top of the line, relative to the field (unscrolled)
        double width = 0;
        double ascent = 0;
        double descent = 0;
        double leading = 0;
        bool paragraphStart = false;
        bool paragraphEnd = false;
        double height() const { return ascent + descent + leading; }
    };

    // How characters of one format index are drawn.
    struct Style {
        Ref<FontFace> face;           // keeps the cache alive
        GlyphCache* cache = nullptr;  // null when no font is available
        int color = 0;
        bool underline = false;
    };

    // Breaks `text` into lines. `wrapWidth` is the field's width, used only with word wrap.
    void build(const FormattedText& text, const TextFormat& defaultFormat, bool wordWrap,
               double wrapWidth);
    // Places the lines horizontally in a field `width` pixels wide.
    void align(double width);

    const std::vector<Line>& lines() const { return _lines; }
    int length() const { return _length; }
    int numLines() const { return static_cast<int>(_lines.size()); }
    double textWidth() const { return _textWidth; }
    double textHeight() const { return _textHeight; }
    TextLineMetrics lineMetrics(int line) const;

    // Left edge of character `index` (the end of the text is allowed), in field pixels.
    double charX(int index) const;
    double charAdvance(int index) const { return _advance[index]; }
    const Style& styleAt(int index) const { return _styles[_formatOfChar[index]]; }
    // The style of character `index`, or of the last one / the default beyond the text.
    const Style& styleNear(int index) const;
    char32_t charAt(int index) const { return _chars[index]; }
    // The style of an empty text, for its caret.
    const Style& defaultStyle() const { return _styles.back(); }

    int lineOfChar(int index) const;
    // The character nearest to a point in field pixels (unscrolled), for carets and clicks.
    int charIndexNear(double x, double y) const;

private:
    void resolveStyles(const FormattedText& text, const TextFormat& defaultFormat);
    void measure(const FormattedText& text);
    void breakParagraph(const FormattedText& text, const TextFormat& paragraph, int begin, int end,
                        int next, double available);
    void addLine(const FormattedText& text, const TextFormat& paragraph, int begin, int end,
                 int next, bool paragraphStart, bool paragraphEnd);
    void stackLines();
    void placeChars(const Line& line, double extraPerBlank);
    int interiorBlanks(const Line& line) const;

    std::vector<Style> _styles;         // one per format of the text, then the default's
    std::vector<int> _formatOfChar;     // style index per character
    std::vector<double> _advance;       // per character, with kerning and letter spacing
    std::vector<bool> _blank;           // per character: a blank where lines may break
    std::vector<double> _x;             // per character and the end, after align()
    std::vector<double> _fallbackSize;  // per style: size used when no font can be found
    std::u32string _chars;
    std::vector<Line> _lines;
    std::vector<TextFormat> _paragraphFormats;  // per line: the format its paragraph follows
    double _textWidth = 0;
    double _textHeight = 0;
    int _length = 0;
};

}  // namespace platform
