#pragma once

#include <algorithm>
#include <string>

#include "platform/display/list/InteractiveObject.h"
#include "platform/display/text/FormattedText.h"
#include "platform/display/text/TextFormat.h"
#include "platform/display/text/TextLayout.h"
#include "platform/display/text/TextLineMetrics.h"
#include "platform/runtime/Callback.h"

namespace platform {

class BitmapData;
class KeyboardEvent;

// A display object that shows text, and for INPUT fields lets the user edit it.
//
// The field keeps its characters with a complete format each. It lays them out lazily (on the
// first query or draw after a change) and paints them into a cached bitmap, made again only
// when something shown changed; drawing the field draws that bitmap. Sizes are the field's own
// (unscaled) pixels. Character indices count code points of the UTF-8 text.
class TextField : public InteractiveObject {
public:
    TextField();
    ~TextField() override;

    // --- content ---
    const std::string& get_text();
    void set_text(const std::string& text);
    const std::string& get_htmlText();
    void set_htmlText(const std::string& html);
    void appendText(const std::string& text);
    // Replaces characters [begin, end) with `text` in the default format.
    void replaceText(int begin, int end, const std::string& text);
    void replaceSelectedText(const std::string& text);
    int get_length() const { return _content.length(); }

    // --- formats ---
    // A copy of the format new text takes; setting merges the set properties into it.
    Ref<TextFormat> get_defaultTextFormat() const;
    void set_defaultTextFormat(const TextFormat& format);
    void set_defaultTextFormat(const Ref<TextFormat>& format);
    // Applies the set properties of `format` to characters [begin, end). A negative begin means
    // the whole text; a negative end, the rest of the text from begin.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    void setTextFormat(const Ref<TextFormat>& format, int begin = -1, int end = -1);
    // The properties characters [begin, end) share (same index rules as setTextFormat).
    Ref<TextFormat> getTextFormat(int begin = -1, int end = -1) const;
    int get_textColor() const;
    void set_textColor(int rgb);

    // --- field settings ---
    double get_width() const { return _width; }
    void set_width(double width);
    double get_height() const { return _height; }
    void set_height(double height);
    const std::string& get_type() const { return _type; }
    void set_type(const std::string& type);
    bool get_selectable() const { return _selectable; }
    void set_selectable(bool v);
    bool get_multiline() const { return _multiline; }
    void set_multiline(bool v) { _multiline = v; }
    bool get_wordWrap() const { return _wordWrap; }
    void set_wordWrap(bool v);
    const std::string& get_autoSize() const { return _autoSize; }
    void set_autoSize(const std::string& mode);
    bool get_embedFonts() const { return _embedFonts; }
    void set_embedFonts(bool v);
    const std::string& get_antiAliasType() const { return _antiAliasType; }
    void set_antiAliasType(const std::string& v) { _antiAliasType = v; }
    bool get_background() const { return _background; }
    void set_background(bool v);
    int get_backgroundColor() const { return _backgroundColor; }
    void set_backgroundColor(int rgb);
    bool get_border() const { return _border; }
    void set_border(bool v);
    int get_borderColor() const { return _borderColor; }
    void set_borderColor(int rgb);
    // The most characters the user may type; 0 for no limit. Code may set longer texts.
    int get_maxChars() const { return _maxChars; }
    void set_maxChars(int v) { _maxChars = v < 0 ? 0 : v; }
    // Whether the mouse wheel over the field scrolls its lines.
    bool get_mouseWheelEnabled() const { return _mouseWheelEnabled; }
    void set_mouseWheelEnabled(bool v) { _mouseWheelEnabled = v; }
    bool get_alwaysShowSelection() const { return _alwaysShowSelection; }
    void set_alwaysShowSelection(bool v);

    // --- metrics ---
    double get_textWidth();
    double get_textHeight();
    int get_numLines();
    TextLineMetrics getLineMetrics(int lineIndex);
    int getLineIndexOfChar(int charIndex);
    int getLineOffset(int lineIndex);
    int getLineLength(int lineIndex);
    std::string getLineText(int lineIndex);
    // The character at a point in the field's coordinates, or -1 when no character is there.
    int getCharIndexAtPoint(double x, double y);
    int getLineIndexAtPoint(double x, double y);
    // The box of character `charIndex` in the field's coordinates; null outside the text.
    Ref<Rectangle> getCharBoundaries(int charIndex);

    // --- scrolling (lines count from 1) ---
    int get_scrollV();
    void set_scrollV(int line);
    int get_maxScrollV();
    int get_bottomScrollV();
    double get_scrollH() const { return _scrollH; }
    void set_scrollH(double pixels);
    double get_maxScrollH();

    // --- caret and selection ---
    int get_caretIndex() const { return _caret; }
    int get_selectionBeginIndex() const { return std::min(_anchor, _caret); }
    int get_selectionEndIndex() const { return std::max(_anchor, _caret); }
    // Selects [begin, end); the caret goes to `end`. Indices are clamped to the text.
    void setSelection(int begin, int end);

    // Where Ctrl+C / Ctrl+X put text and Ctrl+V takes it from. A window backend installs the
    // system clipboard; until then copied text stays within the program. Null callbacks
    // restore that program-wide store.
    static void setClipboard(Callback<std::string()> read,
                             Callback<void(const std::string&)> write);

    bool takesFocusOnClick() const override;
    bool dispatchEvent(const Ref<Event>& event) override;

    // The cached picture of the field as it is now (made again first when out of date).
    const Ref<BitmapData>& bitmap();

    std::string toString() const override { return "[object TextField]"; }

    static void registerClass();

protected:
    Rectangle contentBounds() const override;
    bool hitTestContent(double localX, double localY) const override;
    void emitContent(RenderList& list, const RenderState& state) const override;

private:
    void changed();  // text or formats changed: layout and picture are stale
    void repaint() { _paintValid = false; }
    void ensureLayout();
    void applyAutoSize();
    void clampScroll();
    void paint();
    bool hasFocus() const;
    bool editable() const;
    int clampIndex(int index) const;

    // User input.
    void onKeyDown(const KeyboardEvent& key);
    void onTextInput(const std::string& text);
    void onMouseDown(double localX, double localY, bool shift);
    void onMouseMove(double localX, double localY);
    void moveCaret(int index, bool extend);
    int lineStep(int direction);
    void typeText(std::u32string text);
    void eraseSelection();
    void copySelection();
    void paste();
    void userChanged();
    void revealCaret();

    FormattedText _content;
    TextFormat _defaultFormat;  // complete
    mutable std::string _textCache;
    mutable bool _textCacheValid = false;
    // The HTML last set or written, while it still reads as the content. When it also ended
    // clean, HTML that extends it (a log adding a line) is read from where it ended.
    std::string _htmlCache;
    bool _htmlCacheValid = false;
    bool _htmlAppendable = false;

    TextLayout _layout;
    bool _layoutValid = false;
    Ref<BitmapData> _bitmap;
    bool _paintValid = false;

    double _width = 100;
    double _height = 100;
    std::string _type;
    std::string _autoSize;
    std::string _antiAliasType;
    bool _selectable = true;
    bool _multiline = false;
    bool _wordWrap = false;
    bool _embedFonts = false;
    bool _background = false;
    int _backgroundColor = 0xFFFFFF;
    bool _border = false;
    int _borderColor = 0x000000;
    int _maxChars = 0;
    bool _alwaysShowSelection = false;
    bool _mouseWheelEnabled = true;

    int _scrollV = 1;
    double _scrollH = 0;
    int _caret = 0;
    int _anchor = 0;
    bool _dragging = false;
};

}  // namespace platform
