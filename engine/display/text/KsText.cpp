/*
 * Draws a platform TextField into the sprite's own bitmap, redrawing lazily. Setters change the
 * field or the shared `_defaultFormat` and raise `_regen`. `draw` and `calcFrame` then call
 * `regenGraphics`, which resizes or clears the bitmap, draws any border copies in the border
 * colour, and draws the text last through the translation kept in `_matrix`. Format ranges are
 * kept sorted by start and laid over the default format on each redraw; `applyMarkup` builds them
 * from marker pairs found in the text. Most accessors dereference `textField` and
 * `_defaultFormat`, so they need `afterConstruct` to have run and `destroy` not to have run yet.
 */
#include "engine/display/text/KsText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/display/text/KsTextAlign.h"
#include "engine/display/text/KsTextFormat.h"
#include "engine/display/text/KsTextFormatMarkerPair.h"
#include "engine/display/text/KsTextFormatRange.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/system/KsAssets.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/text/Font.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFieldAutoSize.h"
#include "platform/display/text/TextFormat.h"
#include "platform/display/text/Utf8.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"
#include "platform/system/Assets.h"

namespace kestrel {

using platform::Ref;
using platform::TextFormat;

namespace {
// Keeps only the RGB part of a colour, e.g. 0xFF336699 becomes 0x336699. Colours stored in text
// formats and compared for redraws ignore alpha.
constexpr int RGB_MASK = 0xFFFFFF;

// The font name behind an asset identifier, or the name itself when no font asset has it.
std::string fontNameOf(const std::string& name) {
    // Only font assets are resolved; a name that is not a registered font is used as a system font
    // name. When getFont gives no font, the name is also returned unchanged.
    if (!platform::Assets::exists(name, platform::AssetType::FONT)) return name;
    const Ref<platform::Font> font = platform::Assets::getFont(name);
    return font ? font->get_fontName() : name;
}
}  // namespace

// ---------------------------------------------------------------- construction

KsText::KsText(double X, double Y, double FieldWidth, const std::string& Text, double Size,
               bool EmbeddedFont)
    : KsSprite(X, Y),
      _initFieldWidth(FieldWidth),
      _initText(Text),
      _initSize(Size),
      _initEmbedded(EmbeddedFont) {}

KsText::~KsText() = default;

// The order of steps matters. The field exists before set_font and set_fieldWidth use it, and
// `_defaultFormat` exists before set_font writes its font. set_font forces embedded fonts, so the
// `_initEmbedded` flag is applied afterwards for the constructor's choice to win.
void KsText::afterConstruct() {
    KsSprite::afterConstruct();
    textField = platform::make<platform::TextField>();
    textField->set_selectable(false);
    textField->set_multiline(true);
    textField->set_wordWrap(true);
    // White text of the requested size; the font is left unset until set_font fills it in.
    _defaultFormat = platform::make<TextFormat>(std::nullopt, _initSize, 0xFFFFFF);
    set_font(KsAssets::FONT_DEFAULT);
    _formatAdjusted = platform::make<TextFormat>();
    textField->set_defaultTextFormat(_defaultFormat);
    textField->set_text(_initText);
    // A width of 0 or less turns off word wrap and lets the field size itself to the text.
    set_fieldWidth(_initFieldWidth);
    textField->set_embedFonts(_initEmbedded);
    textField->set_height(_initText.empty() ? 1 : 10);
    allowCollisions = NONE;
    set_moves(false);
    // The starting bitmap is one pixel high and as wide as the field, or 1 pixel wide when no
    // width was given. The unique "text" key gives each text its own cached bitmap.
    const int width = _initFieldWidth > 0 ? platform::toInt(_initFieldWidth) : 1;
    makeGraphic(width, 1, 0x00000000, false, KsG::bitmap->getUniqueKey("text"));
    // Empty text skips the first render. The setters above have raised `_regen`, so the first draw
    // still regenerates.
    if (!_initText.empty()) calcFrame(true);
    // Taken from the point pool and handed back with put in destroy.
    shadowOffset = KsPoint::get(1, 1);
    _initText.clear();
}

void KsText::destroy() {
    textField = nullptr;
    _font.clear();
    _defaultFormat = nullptr;
    _formatAdjusted = nullptr;
    if (shadowOffset) shadowOffset->put();
    shadowOffset = nullptr;
    KsSprite::destroy();
}

// ---------------------------------------------------------------- format and border set-up

Ref<KsText> KsText::setFormat(const std::optional<std::string>& Font, double Size, int Color,
                              const std::optional<std::string>& Alignment,
                              std::optional<KsTextBorderStyle> BorderStyle, int BorderColor,
                              bool Embedded) {
    // With Embedded, a missing Font falls back to the default font asset. Without Embedded and
    // without a Font, the current font and embedding stay as they are.
    if (Embedded) {
        set_font(Font);
    } else if (Font) {
        set_systemFont(*Font);
    }
    set_size(Size);
    set_color(Color);
    set_alignment(Alignment);
    // The style is set before colour, size and quality because those setters only raise `_regen`
    // when the style is not NONE. This call also resets border size and quality to 1.
    set_borderStyle(BorderStyle.value_or(KsTextBorderStyle::NONE));
    set_borderColor(BorderColor);
    set_borderSize(1);
    set_borderQuality(1);
    updateDefaultFormat();
    return Ref<KsText>(this);
}

// Style first for the same reason as in setFormat: the other border setters decide on a redraw
// from the current style.
void KsText::setBorderStyle(KsTextBorderStyle Style, int Color, double Size, double Quality) {
    set_borderStyle(Style);
    set_borderColor(Color);
    set_borderSize(Size);
    set_borderQuality(Quality);
}

// Sets the format used for text typed later and also re-applies it to all existing text. Per-range
// formats come back on the next regenGraphics.
void KsText::updateDefaultFormat() {
    textField->set_defaultTextFormat(_defaultFormat);
    textField->setTextFormat(_defaultFormat);
    _regen = true;
}

// ---------------------------------------------------------------- properties

double KsText::set_fieldWidth(double value) {
    // Before afterConstruct the field does not exist and the value is returned without effect. A
    // width of 0 or less keeps the field's current width and switches on auto size instead.
    if (!textField) return value;
    if (value <= 0) {
        set_wordWrap(false);
        set_autoSize(true);
    } else {
        textField->set_width(value);
    }
    _regen = true;
    return value;
}

double KsText::get_fieldWidth() { return textField ? textField->get_width() : 0; }

bool KsText::set_autoSize(bool value) {
    if (textField) {
        textField->set_autoSize(value ? platform::TextFieldAutoSize::LEFT
                                      : platform::TextFieldAutoSize::NONE);
        _regen = true;
    }
    return value;
}

bool KsText::get_autoSize() {
    return textField && textField->get_autoSize() != platform::TextFieldAutoSize::NONE;
}

// Valid only while textField exists.
std::string KsText::get_text() { return textField->get_text(); }

std::string KsText::set_text(const std::string& value) {
    const std::string before = textField->get_text();
    // What the field holds is compared before and after, so setting the same text again does not
    // force a redraw. The returned text is the field's content, not the argument.
    textField->set_text(value);
    if (textField->get_text() != before) _regen = true;
    return textField->get_text();
}

// An unset size reads as 0.
double KsText::get_size() { return _defaultFormat->size.value_or(0); }

double KsText::set_size(double value) {
    _defaultFormat->size = value;
    updateDefaultFormat();
    return value;
}

std::string KsText::get_font() { return _font; }

// Always switches the field to embedded fonts. A missing value uses FONT_DEFAULT directly, without
// the asset lookup. `_font` keeps the resolved name.
std::string KsText::set_font(const std::optional<std::string>& value) {
    textField->set_embedFonts(true);
    const std::string name = value ? fontNameOf(*value) : KsAssets::FONT_DEFAULT;
    _defaultFormat->font = name;
    updateDefaultFormat();
    _font = name;
    return _font;
}

bool KsText::get_embedded() { return textField->get_embedFonts(); }

std::string KsText::get_systemFont() { return _defaultFormat->font.value_or(""); }

// Turns embedding off. `_font` is left alone, so get_font still reports the last embedded font.
std::string KsText::set_systemFont(const std::string& value) {
    textField->set_embedFonts(false);
    _defaultFormat->font = value;
    updateDefaultFormat();
    return value;
}

bool KsText::get_bold() { return _defaultFormat->bold.value_or(false); }

bool KsText::set_bold(bool value) {
    // An unset optional never equals a bool, so the first assignment always updates the format.
    if (_defaultFormat->bold != value) {
        _defaultFormat->bold = value;
        updateDefaultFormat();
    }
    return value;
}

bool KsText::get_italic() { return _defaultFormat->italic.value_or(false); }

bool KsText::set_italic(bool value) {
    if (_defaultFormat->italic != value) {
        _defaultFormat->italic = value;
        updateDefaultFormat();
    }
    return value;
}

bool KsText::get_wordWrap() { return textField->get_wordWrap(); }

bool KsText::set_wordWrap(bool value) {
    if (textField->get_wordWrap() != value) {
        textField->set_wordWrap(value);
        _regen = true;
    }
    return value;
}

std::optional<std::string> KsText::get_alignment() { return _defaultFormat->align; }

// The converted alignment is stored, but the input is returned as given.
std::optional<std::string> KsText::set_alignment(const std::optional<std::string>& value) {
    _defaultFormat->align = convertTextAlignmentFromString(value);
    updateDefaultFormat();
    return value;
}

std::optional<std::string> KsText::convertTextAlignmentFromString(
    const std::optional<std::string>& Alignment) {
    return KsTextAlign::fromString(Alignment);
}

KsTextBorderStyle KsText::set_borderStyle(KsTextBorderStyle style) {
    if (style != borderStyle) {
        borderStyle = style;
        _regen = true;
    }
    return style;
}

int KsText::set_borderColor(int color) {
    // A redraw is needed only when the RGB part changes and a border is drawn. The full value,
    // alpha included, is still stored.
    if ((borderColor & RGB_MASK) != (color & RGB_MASK) && borderStyle != KsTextBorderStyle::NONE) {
        _regen = true;
    }
    borderColor = color;
    return color;
}

double KsText::set_borderSize(double value) {
    // With style NONE the size is stored without a redraw; it takes effect when a style is set.
    if (value != borderSize && borderStyle != KsTextBorderStyle::NONE) _regen = true;
    borderSize = value;
    return value;
}

double KsText::set_borderQuality(double value) {
    // Clamped to 0..1, e.g. 1.5 becomes 1.
    value = std::clamp(value, 0.0, 1.0);
    if (value != borderQuality && borderStyle != KsTextBorderStyle::NONE) _regen = true;
    borderQuality = value;
    return value;
}

// ---------------------------------------------------------------- sprite overrides

int KsText::set_color(int value) {
    // The colour is baked into the text format, not tinted. When the RGB part already matches, the
    // call returns without storing value, so a change only in alpha leaves color as it was.
    if (_defaultFormat->color == (value & RGB_MASK)) return value;
    _defaultFormat->color = value & RGB_MASK;
    color = value;
    updateDefaultFormat();
    return value;
}

// Only alpha goes through the colour transform, since colour is already in the drawn glyphs. The
// transform is used only when alpha is not 1.
void KsText::updateColorTransform() {
    colorTransform->alphaMultiplier = alpha;
    useColorTransform = alpha != 1;
    dirty = true;
}

Ref<KsGraphic> KsText::set_graphic(const Ref<KsGraphic>& value) {
    // Each resize makes a new uniquely keyed bitmap. The graphic being replaced is offered to
    // removeIfNoUse so that old ones can be released.
    const Ref<KsGraphic> previous = graphic;
    KsSprite::set_graphic(value);
    if (previous && KsG::bitmap) KsG::bitmap->removeIfNoUse(previous);
    return value;
}

void KsText::draw() {
    if (_regen) regenGraphics();
    KsSprite::draw();
}

// The argument is ignored; the sprite's frame is always computed with true after any pending
// regeneration.
void KsText::calcFrame(bool /*RunOnCpp*/) {
    if (!textField) return;
    if (_regen) regenGraphics();
    KsSprite::calcFrame(true);
}

// ---------------------------------------------------------------- regeneration

void KsText::regenGraphics() {
    // The new height is the text height plus 4, e.g. 20 gives 24. When the field measures no text
    // height, the old height is kept.
    if (!textField || !_regen) return;
    const int oldWidth = graphic ? graphic->width : 0;
    const int oldHeight = graphic ? graphic->height : 0;
    const double newWidth = textField->get_width();
    const double textHeight = textField->get_textHeight();
    const double newHeight = textHeight == 0 ? oldHeight : textHeight + 4;

    // At an unchanged size the existing bitmap is cleared to transparent and reused. Otherwise a
    // new bitmap is made and `_flashRect` is resized to cover it for later clears.
    if (oldWidth == newWidth && oldHeight == newHeight) {
        graphic->bitmap->fillRect(*_flashRect, 0x00000000);
    } else {
        set_height(newHeight);
        const std::string key = KsG::bitmap->getUniqueKey("text");
        makeGraphic(platform::toInt(newWidth), platform::toInt(newHeight), 0x00000000, false, key);
        frameHeight = platform::toInt(height);
        // The field is given 1.2 times the bitmap's height.
        textField->set_height(height * 1.2);
        _flashRect->setTo(0, 0, newWidth, newHeight);
    }

    // With empty text the bitmap stays cleared and transparent.
    if (!textField->get_text().empty()) {
        copyTextFormat(*_defaultFormat, *_formatAdjusted, true);
        _matrix->identity();
        if (_defaultFormat->align == KsTextAlign::CENTER && textField->get_numLines() == 1) {
            // One centred line is placed by hand so that it lands on whole pixels.
            _formatAdjusted->align = KsTextAlign::LEFT;
            textField->setTextFormat(_formatAdjusted);
            const double lineWidth = textField->getLineMetrics(0).width;
            if (textField->get_textWidth() <= textField->get_width()) {
                // Example: bitmap width 100 and line width 45 give a shift of floor(27.5) = 27.
                // The shift is made only when the text fits the field. The LEFT alignment stays in
                // `_formatAdjusted` for this draw, because applyFormats copies formats without
                // alignment.
                _matrix->translate(std::floor((width - lineWidth) * 0.5), 0);
            }
        }
        // Border copies are drawn first in border colours, so the text drawn next sits on top of
        // them. applyBorderStyle leaves `_matrix` back at the text's own offset.
        applyBorderStyle();
        applyFormats(_formatAdjusted, false);
        drawFieldWithMatrix();
    }

    // Bitmaps the frame built from the old pixels are dropped, and `_regen` is lowered only after
    // the redraw.
    if (frame) frame->destroyBitmaps();
    _regen = false;
    dirty = true;
}

void KsText::drawFieldWithMatrix() {
    if (graphic && graphic->bitmap) graphic->bitmap->draw(*textField, _matrix.get());
}

// Translations add up: each copy is offset from the previous copy, not from the text's place.
void KsText::copyTextWithOffset(double X, double Y) {
    _matrix->translate(X, Y);
    drawFieldWithMatrix();
}

void KsText::applyBorderStyle() {
    // The number of rings or steps is size times quality, at least 1, and each step is size
    // divided by that number. Example: size 4 and quality 0.5 give 2 steps of 2 pixels.
    int iterations = platform::toInt(borderSize * borderQuality);
    if (iterations <= 0) iterations = 1;
    const double delta = borderSize / iterations;

    if (borderStyle != KsTextBorderStyle::NONE) applyFormats(_formatAdjusted, true);

    switch (borderStyle) {
        case KsTextBorderStyle::NONE: break;
        case KsTextBorderStyle::SHADOW:
            // The copies step down and right by delta, ending at borderSize. The back-translation
            // by shadowOffset times borderSize returns the matrix to its start only when
            // shadowOffset is (1,1), its value from afterConstruct.
            for (int i = 0; i < iterations; ++i) copyTextWithOffset(delta, delta);
            _matrix->translate(-shadowOffset->x * borderSize, -shadowOffset->y * borderSize);
            break;
        case KsTextBorderStyle::OUTLINE: {
            double step = delta;
            // Each ring places 8 copies on the square of distance step around the text, then
            // returns to the centre. The next ring is one delta further out.
            for (int i = 0; i < iterations; ++i) {
                copyTextWithOffset(-step, -step);  // upper left
                copyTextWithOffset(step, 0);       // upper middle
                copyTextWithOffset(step, 0);       // upper right
                copyTextWithOffset(0, step);       // middle right
                copyTextWithOffset(0, step);       // lower right
                copyTextWithOffset(-step, 0);      // lower middle
                copyTextWithOffset(-step, 0);      // lower left
                copyTextWithOffset(0, -step);      // middle left
                _matrix->translate(step, 0);
                step += delta;
            }
            break;
        }
        case KsTextBorderStyle::OUTLINE_FAST: {
            double step = delta;
            // Only the four diagonal corners are drawn per ring; the closing translate brings the
            // matrix back to the centre.
            for (int i = 0; i < iterations; ++i) {
                copyTextWithOffset(-step, -step);
                copyTextWithOffset(2 * step, 0);
                copyTextWithOffset(0, 2 * step);
                copyTextWithOffset(-2 * step, 0);
                _matrix->translate(step, -step);
                step += delta;
            }
            break;
        }
    }
}

// Only font, bold, italic, size and colour are copied (alignment on request); underline, url and
// target stay as they are in To.
void KsText::copyTextFormat(const TextFormat& From, TextFormat& To, bool WithAlign) {
    To.font = From.font;
    To.bold = From.bold;
    To.italic = From.italic;
    To.size = From.size;
    To.color = From.color;
    if (WithAlign) To.align = From.align;
}

// A new TextFormat built from the field's default format, so changing it does not change the
// field.
Ref<TextFormat> KsText::dtfCopy() {
    const Ref<TextFormat> current = textField->get_defaultTextFormat();
    return platform::make<TextFormat>(current->font, current->size, current->color, current->bold,
                                      current->italic, current->underline, current->url,
                                      current->target, current->align);
}

// ---------------------------------------------------------------- format ranges

void KsText::applyFormats(const Ref<TextFormat>& FormatAdjusted, bool UseBorderColor) {
    // The whole text first gets the default format, in either the border colour or the text
    // colour. Each range then overrides its part, and later ranges win where ranges overlap.
    copyTextFormat(*_defaultFormat, *FormatAdjusted, false);
    FormatAdjusted->color =
        UseBorderColor ? std::optional<int>(borderColor & RGB_MASK) : _defaultFormat->color;
    textField->setTextFormat(FormatAdjusted);

    const int textLength = textField->get_length();
    for (const Ref<KsTextFormatRange>& item : _formatRanges) {
        const int start = item->range->start;
        // Ranges are sorted by start, so the first range starting past the last character ends the
        // loop. Range ends are capped at the text length.
        if (start > textLength - 1) break;
        const TextFormat& format = *item->format->format;
        copyTextFormat(format, *FormatAdjusted, false);
        FormatAdjusted->color = UseBorderColor
                                    ? std::optional<int>(item->format->borderColor & RGB_MASK)
                                    : format.color;
        textField->setTextFormat(FormatAdjusted, start, std::min(item->range->end, textLength));
    }
}

void KsText::addFormat(const Ref<KsTextFormat>& Format, int Start, int End) {
    // A range without a format would change nothing, and every later redraw would have to step
    // over it.
    if (!Format) return;
    // stable_sort keeps ranges with equal starts in the order they were added, so the one added
    // later is still applied later and wins.
    _formatRanges.push_back(platform::make<KsTextFormatRange>(Format, Start, End));
    std::stable_sort(_formatRanges.begin(), _formatRanges.end(),
                     [](const Ref<KsTextFormatRange>& left, const Ref<KsTextFormatRange>& right) {
                         return left->range->start < right->range->start;
                     });
    _regen = true;
}

void KsText::removeFormat(const Ref<KsTextFormat>& Format, std::optional<int> Start,
                          std::optional<int> End) {
    // Unless both bounds are given, every range of this format is removed. With both, every range
    // touching Start..End inclusive is removed whole, not trimmed: e.g. a range 5..10 goes for
    // bounds 10..20.
    const bool bounded = Start && End;
    std::erase_if(_formatRanges, [&](const Ref<KsTextFormatRange>& item) {
        if (item->format != Format) return false;
        if (!bounded) return true;
        return item->range->end >= *Start && item->range->start <= *End;
    });
    _regen = true;
}

// Re-applying the default format wipes range formats from the field's text and raises `_regen`.
void KsText::clearFormats() {
    _formatRanges.clear();
    updateDefaultFormat();
}

// ---------------------------------------------------------------- markup

namespace {

// One marked span found in the input, in code points of the input.
struct MarkedSpan {
    int start = 0;
    int end = -1;  // -1: open to the end of the text
    Ref<KsTextFormatMarkerPair> rule;
};

// A rule makes spans only when it has a format and a non-empty marker.
bool usableRule(const Ref<KsTextFormatMarkerPair>& rule) {
    return rule && rule->format && rule->marker && !rule->marker->empty();
}

// The spans of one rule. A marker is matched whole, so one of several characters opens and
// closes spans like a single character does, and its length is skipped.
void findSpans(const std::u32string& input, const Ref<KsTextFormatMarkerPair>& rule,
               std::vector<MarkedSpan>& spans) {
    // Markers are matched on decoded code points, so positions count characters, not UTF-8 bytes.
    // Matches toggle open and close; a span left open keeps end -1. Example: "a*b*c" with marker
    // "*" gives the span 1..3.
    const std::u32string marker = platform::Utf8::decode(*rule->marker);
    bool open = false;
    for (std::size_t i = 0; i + marker.size() <= input.size();) {
        if (input.compare(i, marker.size(), marker) != 0) {
            ++i;
            continue;
        }
        if (open) {
            spans.back().end = static_cast<int>(i);
        } else {
            spans.push_back({static_cast<int>(i), -1, rule});
        }
        open = !open;
        i += marker.size();
    }
}

void removeAll(std::u32string& text, const std::u32string& marker) {
    // The search resumes at the erase point, e.g. "x**y" with "*" becomes "xy".
    for (std::size_t at = text.find(marker); at != std::u32string::npos;
         at = text.find(marker, at)) {
        text.erase(at, marker.size());
    }
}

// Moves every position past a removed marker back by the marker's length.
void shiftAfter(std::vector<MarkedSpan>& spans, int position, int length) {
    // Positions equal to the removed marker's own position stay put, because the first character
    // after the marker now sits there. An end of -1 is never moved.
    for (MarkedSpan& span : spans) {
        if (span.start > position) span.start -= length;
        if (span.end > position) span.end -= length;
    }
}

}  // namespace

void KsText::applyMarkup(const std::string& Input,
                         const std::vector<Ref<KsTextFormatMarkerPair>>& Rules) {
    // With no rules the call changes nothing, not even the text.
    if (Rules.empty()) return;
    clearFormats();

    std::u32string input = platform::Utf8::decode(Input);
    std::vector<MarkedSpan> spans;
    for (const Ref<KsTextFormatMarkerPair>& rule : Rules) {
        if (usableRule(rule)) findSpans(input, rule, spans);
    }
    for (const Ref<KsTextFormatMarkerPair>& rule : Rules) {
        // Markers of rules without a format are still stripped from the text, even though they
        // made no spans.
        if (rule && rule->marker && !rule->marker->empty()) {
            removeAll(input, platform::Utf8::decode(*rule->marker));
        }
    }
    // Each span removes two markers of its own length, one at its start and one at its end.
    // Example: "a*b*c" gives the span 1..3; shifting after 1 moves the end to 2, and shifting
    // after 2 moves nothing, so the span 1..2 marks "b" in "abc".
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const int length = static_cast<int>(platform::Utf8::decode(*spans[i].rule->marker).size());
        shiftAfter(spans, spans[i].start, length);
        // The end is read after the first shift, which may have moved it.
        if (spans[i].end != -1) shiftAfter(spans, spans[i].end, length);
    }

    set_text(platform::Utf8::encode(input));
    // Markers that another rule's removal broke apart could leave a span past the end.
    const int textLength = static_cast<int>(input.size());
    for (const MarkedSpan& span : spans) {
        const int start = std::clamp(span.start, 0, textLength);
        // Ends are clamped to no earlier than the start, so no range runs backwards.
        const int end = span.end == -1 ? -1 : std::clamp(span.end, start, textLength);
        addFormat(span.rule->format, start, end);
    }
}

}  // namespace kestrel

// ---------------------------------------------------------------- by-name access

namespace kestrel {

// Registers properties, fields (private ones included) and methods for access by name. Default
// argument lists fill trailing parameters: setFormat defaults to size 8, colour -1 and embedded
// true; addFormat defaults both bounds to -1; the constructor defaults to size 8 and embedded
// fonts.
void KsText::registerClass() {
    using platform::Dynamic;
    using T = KsText;
    platform::ClassInfo::define<KsText>("kestrel.text.KsText")
        .parent<KsSprite>()
        .property("borderStyle", &T::get_borderStyle, &T::set_borderStyle, &T::borderStyle)
        .property("borderColor", &T::get_borderColor, &T::set_borderColor, &T::borderColor)
        .property("borderSize", &T::get_borderSize, &T::set_borderSize, &T::borderSize)
        .property("borderQuality", &T::get_borderQuality, &T::set_borderQuality, &T::borderQuality)
        .field("textField", &T::textField)
        .field("shadowOffset", &T::shadowOffset)
        .field("_defaultFormat", &T::_defaultFormat)
        .field("_formatAdjusted", &T::_formatAdjusted)
        .field("_formatRanges", &T::_formatRanges)
        .field("_font", &T::_font)
        .field("_regen", &T::_regen)
        .property("text", &T::get_text, &T::set_text)
        .property("size", &T::get_size, &T::set_size)
        .property("font", &T::get_font, &T::set_font)
        .property("embedded", &T::get_embedded)
        .property("systemFont", &T::get_systemFont, &T::set_systemFont)
        .property("bold", &T::get_bold, &T::set_bold)
        .property("italic", &T::get_italic, &T::set_italic)
        .property("wordWrap", &T::get_wordWrap, &T::set_wordWrap)
        .property("alignment", &T::get_alignment, &T::set_alignment)
        .property("fieldWidth", &T::get_fieldWidth, &T::set_fieldWidth)
        .property("autoSize", &T::get_autoSize, &T::set_autoSize)
        .method("applyMarkup", &T::applyMarkup)
        .method("addFormat", &T::addFormat, {Dynamic(-1), Dynamic(-1)})
        .method("removeFormat", &T::removeFormat, {Dynamic(), Dynamic()})
        .method("clearFormats", &T::clearFormats)
        .method(
            "setFormat", &T::setFormat,
            {Dynamic(), Dynamic(8.0), Dynamic(-1), Dynamic(), Dynamic(), Dynamic(0), Dynamic(true)})
        .method("setBorderStyle", &T::setBorderStyle, {Dynamic(0), Dynamic(1.0), Dynamic(1.0)})
        .method("regenGraphics", &T::regenGraphics)
        .method("applyBorderStyle", &T::applyBorderStyle)
        .method("copyTextWithOffset", &T::copyTextWithOffset)
        .method("applyFormats", &T::applyFormats, {Dynamic(false)})
        .method("dtfCopy", &T::dtfCopy)
        .method("convertTextAlignmentFromString", &T::convertTextAlignmentFromString)
        .method("updateDefaultFormat", &T::updateDefaultFormat)
        .constructor<double, double, double, std::string, double, bool>(
            {Dynamic(0.0), Dynamic(0.0), Dynamic(0.0), Dynamic(), Dynamic(8.0), Dynamic(true)});
}

}  // namespace kestrel
