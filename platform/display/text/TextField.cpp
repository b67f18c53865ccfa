/*
 * A text field keeps its characters and their formats in _content, lays them out in _layout and
 * paints them into a bitmap, each on demand. Every change of text, format or size goes through
 * changed(), which marks layout, picture and the text and HTML caches stale; ensureLayout rebuilds
 * on the next read, and an auto-sized field rebuilds at once so its size follows its text. Keys,
 * typed text and the mouse reach the field through dispatchEvent after its listeners; edits go
 * through typeText or eraseSelection and end in userChanged, which reveals the caret and sends
 * CHANGE. The selection is _anchor and _caret, each kept within [0, length].
 */
#include "platform/display/text/TextField.h"

#include <cmath>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/FocusEvent.h"
#include "platform/display/text/HtmlText.h"
#include "platform/display/list/KeyboardEvent.h"
#include "platform/display/list/MouseEvent.h"
#include "platform/display/renderer/RenderList.h"
#include "platform/display/list/Stage.h"
#include "platform/display/list/TextEvent.h"
#include "platform/display/text/TextFieldAutoSize.h"
#include "platform/display/text/TextFieldType.h"
#include "platform/display/text/TextRasterizer.h"
#include "platform/display/text/AntiAliasType.h"
#include "platform/display/text/Utf8.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

namespace {

// Margin between the field's edge and its text, shared with the layout; used below to fit sizes,
// limit scrolling and map points to lines.
constexpr double GUTTER = TextLayout::GUTTER;
// Largest side of a field's picture; larger fields show their first 8192 pixels.
constexpr double MAX_PICTURE_SIDE = 8192;

// Key codes the field handles itself.
enum Key : int {
    BACKSPACE = 8,
    ENTER = 13,
    END = 35,
    HOME = 36,
    LEFT = 37,
    UP = 38,
    RIGHT = 39,
    DOWN = 40,
    DELETE = 46,
    A = 65,
    C = 67,
    V = 86,
    X = 88,
};

// The clipboard used when no backend installed the system's.
struct Clipboard {
    // Text copied while no write callback is installed, read back by paste() when no read callback
    // is.
    std::string text;
    Callback<std::string()> read;
    Callback<void(const std::string&)> write;
};

// One clipboard for the whole program, built on first use, so every field copies to and pastes
// from the same place.
Clipboard& clipboard() {
    static Clipboard board;
    return board;
}

// Whether any property that holds for whole paragraphs is set in `f`.
bool hasParagraphProperty(const TextFormat& f) {
    return f.align || f.leftMargin || f.rightMargin || f.indent || f.blockIndent || f.leading;
}

// A format with only the paragraph properties of `f`, everything else unset, so setTextFormat can
// widen just those to whole paragraphs.
TextFormat paragraphPart(const TextFormat& f) {
    TextFormat p;
    p.align = f.align;
    p.leftMargin = f.leftMargin;
    p.rightMargin = f.rightMargin;
    p.indent = f.indent;
    p.blockIndent = f.blockIndent;
    p.leading = f.leading;
    return p;
}

// Both '\n' and '\r' end a paragraph here, as they end a line in the HTML writer.
bool isLineBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

}  // namespace

TextField::TextField()
    : _defaultFormat(TextFormat::completed(TextFormat())),
      _type(TextFieldType::DYNAMIC),
      _autoSize(TextFieldAutoSize::NONE),
      _antiAliasType(AntiAliasType::NORMAL) {}

TextField::~TextField() = default;

// --- content ---

const std::string& TextField::get_text() {
    // The UTF-8 form is built once per change, since changed() clears _textCacheValid; the
    // reference returned stays valid until the next read after a change.
    if (!_textCacheValid) {
        _textCache = Utf8::encode(_content.chars());
        _textCacheValid = true;
    }
    return _textCache;
}

void TextField::set_text(const std::string& text) {
    // Plain text drops every per-character format: all of it takes the default format. Caret and
    // anchor are clamped into the new length, not reset.
    _content.clear();
    _content.replace(0, 0, Utf8::decode(text), _defaultFormat);
    _caret = clampIndex(_caret);
    _anchor = clampIndex(_anchor);
    changed();
}

const std::string& TextField::get_htmlText() {
    // Whether this HTML can be extended by appending is worked out with it, for set_htmlText's
    // fast path.
    if (!_htmlCacheValid) {
        _htmlCache = HtmlText::write(_content, _defaultFormat);
        _htmlAppendable = HtmlText::appendable(_htmlCache);
        _htmlCacheValid = true;
    }
    return _htmlCache;
}

void TextField::set_htmlText(const std::string& html) {
    const std::size_t known = _htmlCache.size();
    // When the new HTML is the last HTML read or written with more after it, as with htmlText +=
    // "<b>x</b>", only the added tail is parsed onto the existing content; _htmlAppendable tells
    // whether that tail may be read on its own.
    bool extendsKnown = _htmlCacheValid && _htmlAppendable && html.size() >= known &&
                        html.compare(0, known, _htmlCache) == 0;
    if (extendsKnown)
        _htmlAppendable =
            HtmlText::append(std::string_view(html).substr(known), _defaultFormat, _content);
    else _htmlAppendable = HtmlText::parse(html, _defaultFormat, _content);
    _caret = clampIndex(_caret);
    _anchor = clampIndex(_anchor);
    changed();
    // The cache is set after changed(), which clears it, and holds the HTML as given, so
    // get_htmlText returns it unchanged until the next change and a later append compares against
    // it.
    _htmlCache = html;
    _htmlCacheValid = true;
}

void TextField::appendText(const std::string& text) {
    replaceText(_content.length(), _content.length(), text);
}

void TextField::replaceText(int begin, int end, const std::string& text) {
    // Indices are clamped into [0, length] and end is raised to begin, so replaceText(5, 2, "x")
    // inserts at 5. The new text takes the default format; the caret moves only if clamping moves
    // it.
    begin = clampIndex(begin);
    end = std::max(begin, clampIndex(end));
    std::u32string added = Utf8::decode(text);
    _content.replace(begin, end, added, _defaultFormat);
    _caret = clampIndex(_caret);
    _anchor = clampIndex(_anchor);
    changed();
}

void TextField::replaceSelectedText(const std::string& text) {
    int begin = get_selectionBeginIndex();
    std::u32string added = Utf8::decode(text);
    _content.replace(begin, get_selectionEndIndex(), added, _defaultFormat);
    // The selection collapses to just after the inserted text.
    _caret = _anchor = begin + static_cast<int>(added.size());
    changed();
}

// --- formats ---

Ref<TextFormat> TextField::get_defaultTextFormat() const {
    // Returns a copy: changing it does not change the field until it is set back.
    return make<TextFormat>(_defaultFormat);
}

void TextField::set_defaultTextFormat(const TextFormat& format) {
    // Only text added later takes the default format; characters already in the field keep theirs.
    _defaultFormat.overlay(format);
    changed();  // an empty field is measured in the default format
}

void TextField::set_defaultTextFormat(const Ref<TextFormat>& format) {
    if (format) set_defaultTextFormat(*format);
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    const int n = _content.length();
    // A negative begin means the whole text; an end below zero or past the length means up to the
    // end, so setTextFormat(f, 3, -1) formats [3, length). Empty ranges, and begins at or past the
    // length, change nothing.
    if (begin < 0) {
        begin = 0;
        end = n;
    } else if (end < 0 || end > n) {
        end = n;
    }
    if (begin >= end) return;
    _content.applyFormat(begin, end, format);
    if (hasParagraphProperty(format)) {
        // Paragraph properties hold for whole paragraphs: widen to the ones touched.
        const std::u32string& chars = _content.chars();
        // from walks back to just after the previous break; to walks on until it includes the next
        // break. In "ab\ncd", [0, 1) widens to [0, 3), break included, and [4, 5) to [3, 5).
        int from = begin, to = end;
        while (from > 0 && !isLineBreak(chars[from - 1])) --from;
        while (to < n && !isLineBreak(chars[to - 1])) ++to;
        _content.applyFormat(from, to, paragraphPart(format));
    }
    changed();
}

void TextField::setTextFormat(const Ref<TextFormat>& format, int begin, int end) {
    if (format) setTextFormat(*format, begin, end);
}

Ref<TextFormat> TextField::getTextFormat(int begin, int end) const {
    const int n = _content.length();
    // Same range rules as setTextFormat, except that an empty range still reaches commonFormat.
    if (begin < 0) {
        begin = 0;
        end = n;
    } else if (end < 0 || end > n) {
        end = n;
    }
    return make<TextFormat>(_content.commonFormat(begin, end, _defaultFormat));
}

// The default format's colour, 0 when it has none.
int TextField::get_textColor() const { return _defaultFormat.color.value_or(0); }

void TextField::set_textColor(int rgb) {
    // Masked to 24 bits and applied both to the default format and to every character already
    // present.
    TextFormat color;
    color.color = rgb & 0xFFFFFF;
    _defaultFormat.overlay(color);
    _content.applyFormat(0, _content.length(), color);
    changed();
}

// --- field settings ---

void TextField::set_width(double width) {
    // Negative, infinite and NaN sizes become 0; an unchanged size does no relayout.
    width = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    if (width == _width) return;
    _width = width;
    changed();
}

void TextField::set_height(double height) {
    height = std::isfinite(height) ? std::max(0.0, height) : 0.0;
    if (height == _height) return;
    _height = height;
    changed();
}

void TextField::set_type(const std::string& type) {
    // Any value other than INPUT makes the field dynamic. Only a repaint follows: the type decides
    // caret and editing, not layout.
    _type = type == TextFieldType::INPUT ? TextFieldType::INPUT : TextFieldType::DYNAMIC;
    repaint();
}

void TextField::set_selectable(bool v) {
    _selectable = v;
    repaint();
}

void TextField::set_wordWrap(bool v) {
    if (v == _wordWrap) return;
    _wordWrap = v;
    changed();
}

void TextField::set_autoSize(const std::string& mode) {
    // An unknown mode turns auto-size off; a relayout follows even when the mode is unchanged.
    if (mode == TextFieldAutoSize::LEFT || mode == TextFieldAutoSize::CENTER ||
        mode == TextFieldAutoSize::RIGHT)
        _autoSize = mode;
    else _autoSize = TextFieldAutoSize::NONE;
    changed();
}

void TextField::set_embedFonts(bool v) {
    if (v == _embedFonts) return;
    _embedFonts = v;
    changed();
}

// Background, border and selection settings change only the picture, so they repaint without
// relayout; colours are masked to 24 bits.
void TextField::set_background(bool v) {
    _background = v;
    repaint();
}

void TextField::set_backgroundColor(int rgb) {
    _backgroundColor = rgb & 0xFFFFFF;
    repaint();
}

void TextField::set_border(bool v) {
    _border = v;
    repaint();
}

void TextField::set_borderColor(int rgb) {
    _borderColor = rgb & 0xFFFFFF;
    repaint();
}

void TextField::set_alwaysShowSelection(bool v) {
    _alwaysShowSelection = v;
    repaint();
}

// --- layout ---

void TextField::changed() {
    // The layout is not rebuilt here; ensureLayout does it on the next read that needs it.
    _layoutValid = false;
    _paintValid = false;
    _textCacheValid = false;
    _htmlCacheValid = false;
    // An auto-sized field's size and position follow its text at once.
    if (_autoSize != TextFieldAutoSize::NONE) ensureLayout();
}

void TextField::ensureLayout() {
    if (_layoutValid) return;
    // The flag is set before building: applyAutoSize and clampScroll call getters that call
    // ensureLayout, which must then return at once instead of building again.
    _layoutValid = true;
    _layout.build(_content, _defaultFormat, _wordWrap, _width);
    applyAutoSize();
    clampScroll();
}

// Fits the field to its text. Without word wrap the width follows the text too, keeping the
// left edge, the centre or the right edge where it was.
void TextField::applyAutoSize() {
    if (_autoSize == TextFieldAutoSize::NONE) return;
    // The height always follows the text; the width only without word wrap, since wrapped lines
    // take the width they are given.
    _height = _layout.textHeight() + 2 * GUTTER;
    if (_wordWrap) return;
    double fitted = _layout.textWidth() + 2 * GUTTER;
    // With width 100 and a fitted width of 140, grown is 40: RIGHT moves x left by 40, CENTER by
    // 20, LEFT keeps x.
    double grown = fitted - _width;
    if (_autoSize == TextFieldAutoSize::RIGHT) set_x(get_x() - grown);
    else if (_autoSize == TextFieldAutoSize::CENTER) set_x(get_x() - grown / 2);
    // _width is set directly, not through set_width, which would call changed(); the built lines
    // are only re-aligned to the new width.
    _width = fitted;
    _layout.align(_width);
}

void TextField::clampScroll() {
    // Keeps scroll positions valid after text or size changed: scrollV in [1, maxScrollV], scrollH
    // in [0, maxScrollH].
    _scrollV = std::clamp(_scrollV, 1, get_maxScrollV());
    _scrollH = std::clamp(_scrollH, 0.0, get_maxScrollH());
}

// --- metrics ---

double TextField::get_textWidth() {
    // Metrics rebuild the layout first when a change left it stale.
    ensureLayout();
    return _layout.textWidth();
}

double TextField::get_textHeight() {
    ensureLayout();
    return _layout.textHeight();
}

int TextField::get_numLines() {
    ensureLayout();
    return _layout.numLines();
}

TextLineMetrics TextField::getLineMetrics(int lineIndex) {
    ensureLayout();
    return _layout.lineMetrics(lineIndex);
}

int TextField::getLineIndexOfChar(int charIndex) {
    ensureLayout();
    // Only indices of characters count: length itself gives -1, like a negative index.
    if (charIndex < 0 || charIndex >= _content.length()) return -1;
    return _layout.lineOfChar(charIndex);
}

int TextField::getLineOffset(int lineIndex) {
    ensureLayout();
    if (lineIndex < 0 || lineIndex >= _layout.numLines()) return -1;
    return _layout.lines()[lineIndex].begin;
}

int TextField::getLineLength(int lineIndex) {
    ensureLayout();
    if (lineIndex < 0 || lineIndex >= _layout.numLines()) return -1;
    const auto& line = _layout.lines()[lineIndex];
    // Measured up to where the next line begins, not to the line's end, as getLineText does too.
    return line.next - line.begin;
}

std::string TextField::getLineText(int lineIndex) {
    ensureLayout();
    if (lineIndex < 0 || lineIndex >= _layout.numLines()) return "";
    const auto& line = _layout.lines()[lineIndex];
    return Utf8::encode(
        std::u32string_view(_content.chars()).substr(line.begin, line.next - line.begin));
}

int TextField::getLineIndexAtPoint(double x, double y) {
    (void)x;
    ensureLayout();
    const auto& lines = _layout.lines();
    // top maps layout y to field y: lines[k] is hit from lines[k].y - top down for its height.
    // Lines scrolled out above sit at negative field y and can still be returned for such a y.
    double top = lines[_scrollV - 1].y - GUTTER;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        double lineTop = lines[k].y - top;
        if (y >= lineTop && y < lineTop + lines[k].height()) return static_cast<int>(k);
    }
    return -1;
}

int TextField::getCharIndexAtPoint(double x, double y) {
    int line = getLineIndexAtPoint(x, y);
    if (line < 0) return -1;
    const auto& l = _layout.lines()[line];
    // Only characters up to the line's end are tested, so a point past the last one gives -1.
    for (int i = l.begin; i < l.end; ++i) {
        double left = _layout.charX(i) - _scrollH;
        if (x >= left && x < left + _layout.charAdvance(i)) return i;
    }
    return -1;
}

Ref<Rectangle> TextField::getCharBoundaries(int charIndex) {
    ensureLayout();
    if (charIndex < 0 || charIndex >= _content.length()) return nullptr;
    const auto& line = _layout.lines()[_layout.lineOfChar(charIndex)];
    double top = _layout.lines()[_scrollV - 1].y - GUTTER;
    // The box is in field coordinates, shifted by both scroll positions like the picture.
    return make<Rectangle>(_layout.charX(charIndex) - _scrollH, line.y - top,
                           _layout.charAdvance(charIndex), line.height());
}

// --- scrolling ---

int TextField::get_scrollV() {
    // Reading relayouts first, so the value has been clamped against the current text.
    ensureLayout();
    return _scrollV;
}

void TextField::set_scrollV(int line) {
    ensureLayout();
    int v = std::clamp(line, 1, get_maxScrollV());
    if (v == _scrollV) return;
    _scrollV = v;
    repaint();
}

// The first line from which the rest of the text fits in the field's height.
int TextField::get_maxScrollV() {
    ensureLayout();
    const auto& lines = _layout.lines();
    double room = _height - 2 * GUTTER;
    int first = static_cast<int>(lines.size());
    double used = 0;
    while (first > 0 && used + lines[first - 1].height() - lines[first - 1].leading <= room) {
        used += lines[first - 1].height();
        --first;
    }
    // A field too low for even the last line still scrolls no further than to that line.
    return std::clamp(first + 1, 1, static_cast<int>(lines.size()));
}

int TextField::get_bottomScrollV() {
    ensureLayout();
    const auto& lines = _layout.lines();
    double room = _height - 2 * GUTTER;
    double used = 0;
    int last = _scrollV - 1;
    // Counting starts at the first visible line, which always counts even when taller than the
    // field; a later line that, less its leading, no longer fits ends the count. The result is
    // 1-based.
    for (std::size_t k = static_cast<std::size_t>(_scrollV - 1); k < lines.size(); ++k) {
        if (used + lines[k].height() - lines[k].leading > room && static_cast<int>(k) >= _scrollV)
            break;
        used += lines[k].height();
        last = static_cast<int>(k);
    }
    return last + 1;
}

void TextField::set_scrollH(double pixels) {
    ensureLayout();
    double h = std::clamp(pixels, 0.0, get_maxScrollH());
    if (h == _scrollH) return;
    _scrollH = h;
    repaint();
}

double TextField::get_maxScrollH() {
    ensureLayout();
    if (_wordWrap) return 0;
    // No horizontal scroll with word wrap; otherwise how far text plus both gutters overflow the
    // width, rounded up: an overflow of 54.3 pixels gives 55.
    return std::max(0.0, std::ceil(_layout.textWidth() + 2 * GUTTER - _width));
}

// --- caret and selection ---

int TextField::clampIndex(int index) const { return std::clamp(index, 0, _content.length()); }

void TextField::setSelection(int begin, int end) {
    // Begin becomes the anchor and end the caret, so begin may lie after end to put the caret
    // first; both are clamped into [0, length], length being the place after the last character.
    _anchor = clampIndex(begin);
    _caret = clampIndex(end);
    repaint();
}

bool TextField::hasFocus() const {
    // Focus belongs to the stage; a field off the stage has none.
    Stage* stage = get_stage();
    return stage && stage->get_focus() == this;
}

bool TextField::editable() const { return _type == TextFieldType::INPUT; }

// A click focuses an editable field or a selectable one.
bool TextField::takesFocusOnClick() const { return editable() || _selectable; }

// --- drawing ---

const Ref<BitmapData>& TextField::bitmap() {
    // paint() reads the layout, so it is made current first; the picture is redrawn only when
    // _paintValid is clear or no picture exists yet.
    ensureLayout();
    if (!_paintValid || !_bitmap) paint();
    return _bitmap;
}

void TextField::paint() {
    _paintValid = true;
    // Sizes come from callers (and from the console, by name): keep the picture allocatable.
    int w = static_cast<int>(std::clamp(std::ceil(_width), 1.0, MAX_PICTURE_SIDE));
    int h = static_cast<int>(std::clamp(std::ceil(_height), 1.0, MAX_PICTURE_SIDE));
    // A picture of the same size is reused and cleared to transparent; otherwise a new one is
    // made.
    if (!_bitmap || _bitmap->get_width() != w || _bitmap->get_height() != h)
        _bitmap = make<BitmapData>(w, h, true, 0);
    else _bitmap->fillRect(_bitmap->get_rect(), 0);
    // Background and border are drawn opaque; the border is four one-pixel lines on the picture's
    // edges, over the background.
    if (_background)
        _bitmap->fillRect(Rectangle(0, 0, w, h), static_cast<int>(0xFF000000u | _backgroundColor));
    if (_border) {
        int c = static_cast<int>(0xFF000000u | _borderColor);
        _bitmap->fillRect(Rectangle(0, 0, w, 1), c);
        _bitmap->fillRect(Rectangle(0, h - 1, w, 1), c);
        _bitmap->fillRect(Rectangle(0, 0, 1, h), c);
        _bitmap->fillRect(Rectangle(w - 1, 0, 1, h), c);
    }
    TextRasterizer::View view;
    view.firstLine = _scrollV - 1;
    view.scrollH = _scrollH;
    bool focused = hasFocus();
    // The selection shows only in a selectable field that has focus or always shows it; the caret
    // only in a focused editable field with nothing selected.
    if (_selectable && (focused || _alwaysShowSelection)) {
        view.selectionBegin = get_selectionBeginIndex();
        view.selectionEnd = get_selectionEndIndex();
    }
    if (focused && editable() && _anchor == _caret) view.caret = _caret;
    TextRasterizer::paint(_layout, view, *_bitmap);
}

Rectangle TextField::contentBounds() const {
    // Layout is made current so an auto-sized field reports its fitted size; the const_cast lets
    // this const method rebuild it.
    const_cast<TextField*>(this)->ensureLayout();
    return Rectangle(0, 0, _width, _height);
}

bool TextField::hitTestContent(double localX, double localY) const {
    // Hits the whole field rectangle, not just its glyphs.
    return localX >= 0 && localY >= 0 && localX < _width && localY < _height;
}

void TextField::emitContent(RenderList& list, const RenderState& state) const {
    // Painting happens here, on demand, when the field is drawn.
    const Ref<BitmapData>& picture = const_cast<TextField*>(this)->bitmap();
    list.addBitmap(picture, state, false);
}

// --- user input ---

bool TextField::dispatchEvent(const Ref<Event>& event) {
    Ref<TextField> keep(this);  // a listener may drop the last other reference
    // Listeners run first; the field's own handling follows only when the base dispatch returns
    // true, except for focus changes, which always stop a drag and repaint to show or hide caret
    // and selection.
    bool proceed = InteractiveObject::dispatchEvent(event);
    const std::string& type = event->get_type();
    if (type == FocusEvent::FOCUS_IN || type == FocusEvent::FOCUS_OUT) {
        _dragging = false;
        repaint();
    } else if (!proceed) {
        return proceed;
    } else if (type == KeyboardEvent::KEY_DOWN) {
        if (auto key = event.as<KeyboardEvent>()) onKeyDown(*key);
    } else if (type == TextEvent::TEXT_INPUT) {
        if (auto text = event.as<TextEvent>()) onTextInput(text->text);
    } else if (type == MouseEvent::MOUSE_DOWN) {
        if (auto mouse = event.as<MouseEvent>())
            onMouseDown(mouse->localX, mouse->localY, mouse->shiftKey);
    } else if (type == MouseEvent::MOUSE_MOVE) {
        if (auto mouse = event.as<MouseEvent>()) {
            // A move with no button down ends a drag whose release the field did not see.
            if (!mouse->buttonDown) _dragging = false;
            else if (_dragging) onMouseMove(mouse->localX, mouse->localY);
        }
    } else if (type == MouseEvent::MOUSE_UP) {
        _dragging = false;
    } else if (type == MouseEvent::MOUSE_WHEEL && _mouseWheelEnabled) {
        // One line per notch; a positive delta (wheel away from the user) shows earlier lines.
        if (auto mouse = event.as<MouseEvent>()) set_scrollV(get_scrollV() - mouse->delta);
    }
    return proceed;
}

void TextField::onKeyDown(const KeyboardEvent& key) {
    // A field neither selectable nor editable ignores keys.
    if (!_selectable && !editable()) return;
    const bool shift = key.shiftKey;
    const int begin = get_selectionBeginIndex(), end = get_selectionEndIndex();
    ensureLayout();
    switch (key.keyCode) {
        // With a selection and no Shift, Left and Right collapse it to its near edge instead of
        // moving.
        case LEFT: moveCaret(begin != end && !shift ? begin : _caret - 1, shift); break;
        case RIGHT: moveCaret(begin != end && !shift ? end : _caret + 1, shift); break;
        case HOME:
            // Home and End go to the caret line's ends; with Ctrl, to the ends of the text. End
            // stops at the line's end, before its break.
            moveCaret(key.ctrlKey ? 0 : _layout.lines()[_layout.lineOfChar(_caret)].begin, shift);
            break;
        case END:
            moveCaret(
                key.ctrlKey ? _content.length() : _layout.lines()[_layout.lineOfChar(_caret)].end,
                shift);
            break;
        case UP: moveCaret(lineStep(-1), shift); break;
        case DOWN: moveCaret(lineStep(1), shift); break;
        case A:
            if (key.ctrlKey) setSelection(0, _content.length());
            break;
        case C:
            if (key.ctrlKey) copySelection();
            break;
        case X:
            if (key.ctrlKey && editable()) {
                copySelection();
                eraseSelection();
            }
            break;
        case V:
            if (key.ctrlKey && editable()) paste();
            break;
        case BACKSPACE:
            if (!editable()) break;
            // With nothing selected, Backspace selects the character before the caret and erases
            // it; at index 0 nothing is erased.
            if (begin == end && begin > 0) _anchor = begin - 1;
            eraseSelection();
            break;
        case DELETE:
            if (!editable()) break;
            // Delete likewise selects the character after the caret; at the end of the text
            // nothing is erased.
            if (begin == end && end < _content.length()) _caret = end + 1, _anchor = begin;
            eraseSelection();
            break;
        case ENTER:
            // Enter inserts a line break only in a multiline input field.
            if (editable() && _multiline) typeText(U"\n");
            break;
        default: break;
    }
}

void TextField::onTextInput(const std::string& text) {
    if (!editable()) return;
    std::u32string typed;
    // Line breaks become "\n" in a multiline field and are dropped otherwise; other characters
    // below 0x20 and DEL are dropped. So "a\tb\r\n" types "ab\n\n".
    for (char32_t c : Utf8::decode(text)) {
        if (c == U'\n' || c == U'\r') {
            if (_multiline) typed.push_back(U'\n');
        } else if (c >= 0x20 && c != 0x7F) {
            typed.push_back(c);
        }
    }
    if (!typed.empty()) typeText(std::move(typed));
}

void TextField::typeText(std::u32string text) {
    const int begin = get_selectionBeginIndex(), end = get_selectionEndIndex();
    if (_maxChars > 0) {
        // Room is maxChars less what remains once the selection is removed: with maxChars 10,
        // length 8 and two selected, room is 4, so "abcdef" types "abcd". With no room nothing is
        // typed and the selection stays.
        int room = _maxChars - (_content.length() - (end - begin));
        if (room <= 0) return;
        if (static_cast<int>(text.size()) > room) text.resize(static_cast<std::size_t>(room));
    }
    // Typed text takes the default format; the caret lands after it.
    _content.replace(begin, end, text, _defaultFormat);
    _caret = _anchor = begin + static_cast<int>(text.size());
    userChanged();
}

void TextField::eraseSelection() {
    const int begin = get_selectionBeginIndex(), end = get_selectionEndIndex();
    // An empty selection erases nothing and sends no CHANGE.
    if (begin == end) return;
    _content.replace(begin, end, U"", _defaultFormat);
    _caret = _anchor = begin;
    userChanged();
}

void TextField::setClipboard(Callback<std::string()> read,
                             Callback<void(const std::string&)> write) {
    // Installs the system clipboard for every field at once, since the clipboard is shared.
    clipboard().read = std::move(read);
    clipboard().write = std::move(write);
}

void TextField::copySelection() {
    const int begin = get_selectionBeginIndex(), end = get_selectionEndIndex();
    if (begin == end) return;
    std::string text =
        Utf8::encode(std::u32string_view(_content.chars()).substr(begin, end - begin));
    Clipboard& board = clipboard();
    // Without a write callback the text stays in the shared clipboard for paste().
    if (board.write) board.write(text);
    else board.text = std::move(text);
}

// Pasted text goes through the same filter as typing: no control characters, no line
// breaks in a single-line field, at most maxChars.
void TextField::paste() {
    Clipboard& board = clipboard();
    onTextInput(board.read ? board.read() : board.text);
}

void TextField::userChanged() {
    // The layout is invalidated before revealCaret needs it, and CHANGE goes last so listeners see
    // the new text and scroll position.
    changed();
    revealCaret();
    dispatchEvent(make<Event>(Event::CHANGE, true, false));
}

void TextField::moveCaret(int index, bool extend) {
    // With extend the anchor stays, so Shift moves and drags grow the selection.
    _caret = clampIndex(index);
    if (!extend) _anchor = _caret;
    revealCaret();
    repaint();
}

int TextField::lineStep(int direction) {
    // The target line is clamped, so Up on the first line and Down on the last stay on it; the
    // caret goes to the character nearest its x, one pixel below the target line's y.
    const auto& lines = _layout.lines();
    int line =
        std::clamp(_layout.lineOfChar(_caret) + direction, 0, static_cast<int>(lines.size()) - 1);
    return _layout.charIndexNear(_layout.charX(_caret), lines[line].y + 1);
}

// Scrolls so that the caret is inside the field.
void TextField::revealCaret() {
    ensureLayout();
    // Horizontally the caret is kept between the gutters: past the right one, scrollH brings it
    // one pixel inside; left of the left one, scrollH puts it at the gutter or at 0.
    double x = _layout.charX(_caret);
    if (x - _scrollH > _width - GUTTER) _scrollH = x - _width + GUTTER + 1;
    if (x - _scrollH < GUTTER) _scrollH = std::max(0.0, x - GUTTER);
    int line = _layout.lineOfChar(_caret) + 1;
    // A caret above the first visible line makes its line the first; one below the last visible
    // line scrolls down a line at a time, no further than maxScrollV.
    if (line < _scrollV) _scrollV = line;
    while (line > get_bottomScrollV() && _scrollV < get_maxScrollV()) ++_scrollV;
    repaint();
}

void TextField::onMouseDown(double localX, double localY, bool shift) {
    if (!_selectable && !editable()) return;
    ensureLayout();
    // Field coordinates become layout coordinates through both scroll positions; Shift-click
    // extends the selection from its anchor, and the drag that follows extends it too.
    double top = _layout.lines()[_scrollV - 1].y - GUTTER;
    moveCaret(_layout.charIndexNear(localX + _scrollH, localY + top), shift);
    _dragging = true;
}

void TextField::onMouseMove(double localX, double localY) {
    ensureLayout();
    double top = _layout.lines()[_scrollV - 1].y - GUTTER;
    moveCaret(_layout.charIndexNear(localX + _scrollH, localY + top), true);
}

void TextField::registerClass() {
    using T = TextField;
    using FormatRef = const Ref<TextFormat>&;
    // Exposes the field to scripts. setTextFormat and getTextFormat default both indices to -1,
    // which the methods read as the whole text; the casts pick the overloads taking a
    // Ref<TextFormat>.
    ClassInfo::define<TextField>("platform.display.TextField")
        .parent<InteractiveObject>()
        .property("text", &T::get_text, &T::set_text)
        .property("htmlText", &T::get_htmlText, &T::set_htmlText)
        .property("defaultTextFormat", &T::get_defaultTextFormat,
                  static_cast<void (T::*)(FormatRef)>(&T::set_defaultTextFormat))
        .property("textColor", &T::get_textColor, &T::set_textColor)
        .property("width", &T::get_width, &T::set_width)
        .property("height", &T::get_height, &T::set_height)
        .property("type", &T::get_type, &T::set_type)
        .property("selectable", &T::get_selectable, &T::set_selectable)
        .property("multiline", &T::get_multiline, &T::set_multiline)
        .property("wordWrap", &T::get_wordWrap, &T::set_wordWrap)
        .property("autoSize", &T::get_autoSize, &T::set_autoSize)
        .property("embedFonts", &T::get_embedFonts, &T::set_embedFonts)
        .property("antiAliasType", &T::get_antiAliasType, &T::set_antiAliasType)
        .property("background", &T::get_background, &T::set_background)
        .property("backgroundColor", &T::get_backgroundColor, &T::set_backgroundColor)
        .property("border", &T::get_border, &T::set_border)
        .property("borderColor", &T::get_borderColor, &T::set_borderColor)
        .property("maxChars", &T::get_maxChars, &T::set_maxChars)
        .property("alwaysShowSelection", &T::get_alwaysShowSelection, &T::set_alwaysShowSelection)
        .property("mouseWheelEnabled", &T::get_mouseWheelEnabled, &T::set_mouseWheelEnabled)
        .property("scrollV", &T::get_scrollV, &T::set_scrollV)
        .property("scrollH", &T::get_scrollH, &T::set_scrollH)
        .property("length", &T::get_length)
        .property("textWidth", &T::get_textWidth)
        .property("textHeight", &T::get_textHeight)
        .property("numLines", &T::get_numLines)
        .property("maxScrollV", &T::get_maxScrollV)
        .property("bottomScrollV", &T::get_bottomScrollV)
        .property("maxScrollH", &T::get_maxScrollH)
        .property("caretIndex", &T::get_caretIndex)
        .property("selectionBeginIndex", &T::get_selectionBeginIndex)
        .property("selectionEndIndex", &T::get_selectionEndIndex)
        .method("appendText", &T::appendText)
        .method("replaceText", &T::replaceText)
        .method("replaceSelectedText", &T::replaceSelectedText)
        .method("setTextFormat", static_cast<void (T::*)(FormatRef, int, int)>(&T::setTextFormat),
                {Dynamic(-1), Dynamic(-1)})
        .method("getTextFormat", &T::getTextFormat, {Dynamic(-1), Dynamic(-1)})
        .method("setSelection", &T::setSelection)
        .method("getLineText", &T::getLineText)
        .method("getLineOffset", &T::getLineOffset)
        .method("getLineLength", &T::getLineLength)
        .method("getLineIndexOfChar", &T::getLineIndexOfChar)
        .method("getLineIndexAtPoint", &T::getLineIndexAtPoint)
        .method("getCharIndexAtPoint", &T::getCharIndexAtPoint)
        .method("getCharBoundaries", &T::getCharBoundaries);
}

}  // namespace platform
