/*
 * Lays out formatted text in a fixed order of passes. build() resolves one Style per format plus a
 * last one for the completed default format, then measures each character's advance. It then
 * splits the text into paragraphs at line breaks and each paragraph into lines, and stacks the
 * lines vertically; align() then gives every character its x. The per-character arrays
 * (_formatOfChar, _advance, _blank, _x) are indexed by code point, and _styles.back() is the
 * default's style, used for empty text. charX, charIndexNear and the rasterizer read the results
 * of the last build and align, so positions exist only after align has run.
 */
#include "platform/display/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display/text/Font.h"
#include "platform/display/text/GlyphCache.h"
#include "platform/display/text/TextFormatAlign.h"

namespace platform {

namespace {

// A tab advances as far as this many spaces of its own style; a 5-pixel space makes a 20-pixel
// tab.
constexpr int TAB_WIDTH_IN_BLANKS = 4;

// Only these two characters end a paragraph; build treats "\r\n" as one break by also skipping the
// "\n" after a "\r".
bool isBreak(char32_t c) { return c == U'\n' || c == U'\r'; }
// Blanks are where word wrap may break a line and what justification widens; those at a line's end
// are left out of its width.
bool isBlank(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

// Styles are pushed in the order of text.formats(), so a format index is also a style index, and
// the completed default comes last. An unset size means 12. The fallback size is kept at least 1,
// so a format of size 0 or less still gets fallback metrics from a size of 1.
void TextLayout::resolveStyles(const FormattedText& text, const TextFormat& defaultFormat) {
    _styles.clear();
    _fallbackSize.clear();
    auto resolve = [this](const TextFormat& format) {
        Style style;
        double size = format.size.value_or(12);
        Font::Match match = Font::match(format.font.value_or(""), format.bold.value_or(false),
                                        format.italic.value_or(false));
        // Without a matching face the cache stays null, and measure and addLine then estimate from
        // _fallbackSize.
        if (match.face) {
            style.face = match.face;
            style.cache = &match.face->cache(size, match.emboldened, match.slanted);
        }
        style.color = format.color.value_or(0);
        style.underline = format.underline.value_or(false);
        _styles.push_back(style);
        _fallbackSize.push_back(std::max(size, 1.0));
    };
    for (const TextFormat& format : text.formats()) resolve(format);
    resolve(TextFormat::completed(defaultFormat));
}

// Fills the per-character arrays: style index, blank flag and advance. Break characters keep an
// advance of 0. Without a font a character is half its size wide, so size 12 gives 6 pixels.
// Letter spacing is added to every measured character, tabs included.
void TextLayout::measure(const FormattedText& text) {
    const std::u32string& chars = text.chars();
    _chars = chars;
    _length = text.length();
    _formatOfChar.resize(_length);
    _advance.assign(_length, 0);
    _blank.assign(_length, false);
    for (int i = 0; i < _length; ++i) {
        int styleIndex = text.formatIndexAt(i);
        _formatOfChar[i] = styleIndex;
        char32_t c = chars[i];
        _blank[i] = isBlank(c);
        if (isBreak(c)) continue;
        const Style& style = _styles[styleIndex];
        const TextFormat& format = text.formatAt(i);
        double advance;
        if (!style.cache) {
            advance = std::round(_fallbackSize[styleIndex] * 0.5);
        } else if (c == U'\t') {
            advance = style.cache->glyph(U' ').advance * TAB_WIDTH_IN_BLANKS;
        } else {
            advance = style.cache->glyph(c).advance;
            // Kerning applies only between neighbours of the same style with no break between
            // them, and only when the character's own format turns it on.
            bool sameRun = i > 0 && _formatOfChar[i - 1] == styleIndex && !isBreak(chars[i - 1]);
            if (sameRun && format.kerning.value_or(false))
                advance += style.cache->kerning(chars[i - 1], c);
        }
        _advance[i] = advance + format.letterSpacing.value_or(0);
    }
}

// Breaking reads _advance, so resolveStyles and measure must run first. The text is then walked
// one paragraph at a time: [begin, end) is its text and next skips its break, one character or two
// for "\r\n". Without word wrap the available width is infinite, so each paragraph becomes a
// single line. An empty text still yields one line, with the completed default as its paragraph
// format.
void TextLayout::build(const FormattedText& text, const TextFormat& defaultFormat, bool wordWrap,
                       double wrapWidth) {
    resolveStyles(text, defaultFormat);
    measure(text);
    _lines.clear();
    _paragraphFormats.clear();
    const std::u32string& chars = text.chars();
    const int n = _length;
    TextFormat fallback = TextFormat::completed(defaultFormat);
    int begin = 0;
    while (true) {
        int end = begin;
        while (end < n && !isBreak(chars[end])) ++end;
        int next = end;
        if (end < n) {
            next = end + 1;
            if (chars[end] == U'\r' && next < n && chars[next] == U'\n') ++next;
        }
        // A paragraph follows the format of its first character; an empty paragraph in the middle
        // takes its break character's format.
        const TextFormat& paragraph =
            begin < n ? text.formatAt(begin) : (n > 0 ? text.formatAt(n - 1) : fallback);
        double available = std::numeric_limits<double>::infinity();
        if (wordWrap) {
            // The wrap width excludes both gutters, the margins and the block indent; a 200-pixel
            // field with 10-pixel margins leaves 200 - 4 - 20 = 176. The first-line indent is
            // taken off in breakParagraph.
            available = wrapWidth - 2 * GUTTER - paragraph.leftMargin.value_or(0) -
                        paragraph.rightMargin.value_or(0) - paragraph.blockIndent.value_or(0);
        }
        breakParagraph(text, paragraph, begin, end, next, available);
        if (end >= n) break;
        begin = next;
        if (begin >= n) {  // the text ends with a line break: an empty last line follows it
            // begin, end and next are all n here, and the line both starts and ends a paragraph.
            addLine(text, text.formatAt(n - 1), n, n, n, true, true);
            break;
        }
    }
    // Lines are stacked before align, which only sets x positions; the field width given to align
    // is the same wrapWidth.
    stackLines();
    align(wrapWidth);
}

// Breaks greedily. A non-blank that would overflow closes the line at the last blank seen, or just
// before itself when no blank follows the line start, which splits an overlong word. With advances
// of 10 and a limit of 35, "ab cd" reaches 30 after "ab "; then "c" would reach 40, so the cut is
// at 3 and the next line starts at "c". The check i > lineStart keeps at least one character per
// line, so the loop always advances. Blanks never trigger a break, so trailing blanks hang past
// the limit.
void TextLayout::breakParagraph(const FormattedText& text, const TextFormat& paragraph, int begin,
                                int end, int next, double available) {
    const std::u32string& chars = text.chars();
    double indent = paragraph.indent.value_or(0);
    double limit = available - indent;
    int lineStart = begin;
    int lastBreak = -1;
    double x = 0;
    for (int i = begin; i < end; ++i) {
        bool blank = isBlank(chars[i]);
        if (!blank && x + _advance[i] > limit && i > lineStart) {
            int cut = lastBreak > lineStart ? lastBreak : i;
            addLine(text, paragraph, lineStart, cut, cut, lineStart == begin, false);
            lineStart = cut;
            lastBreak = -1;
            x = 0;
            // Only a paragraph's first line is narrowed by the indent.
            limit = available;
            i = cut - 1;  // measure the carried-over characters again on the new line
            continue;
        }
        x += _advance[i];
        // lastBreak points just after the blank, so the blank stays at the end of the earlier
        // line.
        if (blank) lastBreak = i + 1;
    }
    addLine(text, paragraph, lineStart, end, next, lineStart == begin, true);
}

// Records one line, with its paragraph format in the parallel _paragraphFormats. Its ascent,
// descent and leading are the maxima over its characters.
void TextLayout::addLine(const FormattedText& text, const TextFormat& paragraph, int begin, int end,
                         int next, bool paragraphStart, bool paragraphEnd) {
    Line line;
    line.begin = begin;
    line.end = end;
    line.next = next;
    line.paragraphStart = paragraphStart;
    line.paragraphEnd = paragraphEnd;
    // An empty line takes its height from its line break, or the character before it.
    int first = begin, last = end;
    // In "a\n\nb" the middle line is empty and measures its own "\n". The empty line after a
    // trailing break measures the character before it. With no characters at all, first and last
    // become -1 and the default style is used below.
    if (first == last) {
        if (end < next) last = end + 1;
        else if (begin > 0) first = begin - 1;
        else first = last = -1;
    }
    auto extend = [&line](double ascent, double descent, double leading) {
        line.ascent = std::max(line.ascent, ascent);
        line.descent = std::max(line.descent, descent);
        line.leading = std::max(line.leading, leading);
    };
    for (int i = first; i < last && i >= 0; ++i) {
        int s = _formatOfChar[i];
        const Style& style = _styles[s];
        double leading = text.formatAt(i).leading.value_or(0);
        // Without a font, size 12 gives an ascent of ceil(9.6) = 10 and a descent of ceil(2.4) =
        // 3.
        if (style.cache) extend(style.cache->ascent(), style.cache->descent(), leading);
        else extend(std::ceil(_fallbackSize[s] * 0.8), std::ceil(_fallbackSize[s] * 0.2), leading);
    }
    // Only an empty text gets here; it uses the default style with no leading, so its caret still
    // has a height.
    if (first < 0) {
        const Style& style = _styles.back();
        if (style.cache) extend(style.cache->ascent(), style.cache->descent(), 0);
        else
            extend(std::ceil(_fallbackSize.back() * 0.8), std::ceil(_fallbackSize.back() * 0.2), 0);
    }
    // The width stops before trailing blanks, so hanging blanks never widen the line or eat into
    // the alignment slack.
    int visibleEnd = end;
    while (visibleEnd > begin && _blank[visibleEnd - 1]) --visibleEnd;
    for (int i = begin; i < visibleEnd; ++i) line.width += _advance[i];
    _lines.push_back(line);
    _paragraphFormats.push_back(paragraph);
}

// Stacks lines downward from the top gutter, each starting where the previous line's height ends,
// and records the widest line. The text height leaves out the top gutter and the last line's
// leading. An empty text reports a height of 0 even though it has one line.
void TextLayout::stackLines() {
    double y = GUTTER;
    _textWidth = 0;
    for (Line& line : _lines) {
        line.y = y;
        y += line.height();
        _textWidth = std::max(_textWidth, line.width);
    }
    _textHeight = 0;
    if (_length > 0 && !_lines.empty()) _textHeight = y - GUTTER - _lines.back().leading;
}

// A line starts after the gutter, margins, block indent and, on a paragraph's first line, the
// indent; alignment then uses the slack beside its width. Centre and right offsets are floored, so
// a slack of 7 centres at +3. Justify spreads the slack over interior blanks only on lines that do
// not end a paragraph and have room to spare; a slack of 10 over 4 blanks adds 2.5 to each. An
// unknown align value leaves the line at left.
void TextLayout::align(double width) {
    // One extra slot holds the end of the text, so charX(length) has a position.
    _x.assign(_length + 1, GUTTER);
    for (std::size_t k = 0; k < _lines.size(); ++k) {
        Line& line = _lines[k];
        const TextFormat& p = _paragraphFormats[k];
        double indent = line.paragraphStart ? p.indent.value_or(0) : 0;
        double left = GUTTER + p.leftMargin.value_or(0) + p.blockIndent.value_or(0) + indent;
        double available = width - 2 * GUTTER - p.leftMargin.value_or(0) -
                           p.rightMargin.value_or(0) - p.blockIndent.value_or(0) - indent;
        double slack = available - line.width;
        std::string align = p.align.value_or(TextFormatAlign::LEFT);
        double extraPerBlank = 0;
        line.x = left;
        if (align == TextFormatAlign::CENTER) {
            line.x = left + std::floor(slack / 2);
        } else if (align == TextFormatAlign::RIGHT) {
            line.x = left + std::floor(slack);
        } else if (align == TextFormatAlign::JUSTIFY && !line.paragraphEnd && slack > 0) {
            int blanks = interiorBlanks(line);
            if (blanks > 0) extraPerBlank = slack / blanks;
        }
        placeChars(line, extraPerBlank);
    }
}

// Counts the blanks before the line's trailing blanks; trailing blanks get no justification space.
int TextLayout::interiorBlanks(const Line& line) const {
    int visibleEnd = line.end;
    while (visibleEnd > line.begin && _blank[visibleEnd - 1]) --visibleEnd;
    return static_cast<int>(
        std::count(_blank.begin() + line.begin, _blank.begin() + visibleEnd, true));
}

// Gives each character of the line its left edge in order, widening interior blanks by
// extraPerBlank. Break characters between end and next share the position after the last
// character. The line that reaches the end of the text also sets the end slot.
void TextLayout::placeChars(const Line& line, double extraPerBlank) {
    double pos = line.x;
    int visibleEnd = line.end;
    while (visibleEnd > line.begin && _blank[visibleEnd - 1]) --visibleEnd;
    for (int i = line.begin; i < line.end; ++i) {
        _x[i] = pos;
        pos += _advance[i];
        if (_blank[i] && i < visibleEnd) pos += extraPerBlank;
    }
    for (int i = line.end; i < line.next; ++i) _x[i] = pos;
    if (line.next >= _length) _x[_length] = pos;
}

// An out-of-range line index gives all-zero metrics.
TextLineMetrics TextLayout::lineMetrics(int index) const {
    TextLineMetrics m;
    if (index < 0 || index >= numLines()) return m;
    const Line& line = _lines[index];
    m.x = line.x;
    m.width = line.width;
    m.height = line.height();
    m.ascent = line.ascent;
    m.descent = line.descent;
    m.leading = line.leading;
    return m;
}

// Before any align the array is empty and the left gutter is returned; otherwise the index is
// clamped to 0..length.
double TextLayout::charX(int index) const {
    if (_x.empty()) return GUTTER;
    return _x[std::clamp(index, 0, _length)];
}

// An empty text falls back to the default style at the back of _styles.
const TextLayout::Style& TextLayout::styleNear(int index) const {
    if (_length == 0) return _styles.back();
    return styleAt(std::clamp(index, 0, _length - 1));
}

int TextLayout::lineOfChar(int index) const {
    auto after = std::upper_bound(_lines.begin(), _lines.end(), index,
                                  [](int i, const Line& line) { return i < line.begin; });
    if (after == _lines.begin()) return 0;
    return static_cast<int>(after - _lines.begin()) - 1;
}

// Picks the first line whose bottom lies below y, or the last line for points further down. On
// that line it returns the first character whose midpoint is right of x, or else the line's end,
// before any break characters.
int TextLayout::charIndexNear(double x, double y) const {
    if (_lines.empty()) return 0;
    std::size_t k = 0;
    while (k + 1 < _lines.size() && y >= _lines[k].y + _lines[k].height()) ++k;
    const Line& line = _lines[k];
    for (int i = line.begin; i < line.end; ++i) {
        if (x < _x[i] + _advance[i] / 2) return i;
    }
    return line.end;
}

}  // namespace platform
