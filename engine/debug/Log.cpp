/*
 * Shows engine log lines in an HTML text field that scrolls to the newest one. add escapes each
 * item, joins the items, and wraps them with the style's prefix and format. It then appends the
 * result, keeping at most MAX_LOG_LINES formatted lines in _lines, the copy used to rebuild the
 * field when the oldest line is dropped.
 */
#include "engine/debug/Log.h"

#include "engine/debug/GraphicLog.h"
#include "engine/debug/LogStyle.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/system/KsAssets.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFormat.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the searched
    // text, as "&amp;" contains "&", is not matched again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Shows a value's text literally inside HTML.
std::string escapeHtml(std::string text) {
    // The ampersand goes first; done later, it would turn the "&lt;" and "&gt;" just written into
    // "&amp;lt;" and "&amp;gt;".
    replaceAll(text, "&", "&amp;");
    replaceAll(text, "<", "&lt;");
    replaceAll(text, ">", "&gt;");
    return text;
}

}  // namespace

Log::Log() : Window("Log", platform::make<GraphicLog>(), 0, 0, true, nullptr, false) {
    _text = platform::make<platform::TextField>();
    _text->set_x(2);
    _text->set_y(15);
    _text->set_multiline(true);
    _text->set_wordWrap(true);
    _text->set_selectable(true);
    _text->set_embedFonts(true);
    _text->set_defaultTextFormat(platform::TextFormat(KsAssets::FONT_DEBUGGER, 12, 0xFFFFFF));
    addChild(_text);
}

void Log::updateSize() {
    Window::updateSize();
    if (!_text) return;
    // The width and height leave room for the field's offset of 2 and 15 inside the window; after
    // destroy the field is gone and only the base sizing runs.
    _text->set_width(_width - 10);
    _text->set_height(_height - 15);
}

std::string Log::formatLine(const std::vector<Dynamic>& items, const LogStyle& style) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += " ";
        text += escapeHtml(items[i].toString());
    }
    // Only the items are escaped: the prefix goes in as HTML, so a reference such as CONSOLE's
    // "&#62; " shows as one character.
    return KsStringUtil::htmlFormat(style.prefix + text, style.size, style.color, style.bold,
                                    style.italic, style.underlined);
}

bool Log::add(const Dynamic& data, const Ref<LogStyle>& style, bool fireOnce) {
    if (data.isNull() || !_text) return false;
    std::vector<Dynamic> items;
    if (data.isArray()) {
        for (int i = 0; i < data.length(); ++i) items.push_back(data.at(i));
    } else {
        items.push_back(data);
    }
    // A null style falls back to NORMAL, which LogStyle::initClass must already have made.
    std::string line = formatLine(items, style ? *style : *LogStyle::NORMAL);
    if (fireOnce) {
        // Fire-once compares the whole formatted line, prefix and format included, so the same
        // text in another style is still added.
        for (const std::string& shown : _lines) {
            if (shown == line) return false;
        }
    }
    if (_lines.empty()) _text->set_text("");
    _lines.push_back(line);
    // Up to the cap the line is just appended; the 201st line drops the oldest and rebuilds the
    // field from the 200 lines kept.
    if (_lines.size() <= static_cast<std::size_t>(MAX_LOG_LINES)) {
        _text->set_htmlText(_text->get_htmlText() + line + LINE_BREAK);
    } else {
        _lines.erase(_lines.begin());
        std::string html;
        for (const std::string& shown : _lines) html += shown + LINE_BREAK;
        _text->set_htmlText(html);
    }
    _text->set_scrollV(_text->get_maxScrollV());
    return true;
}

void Log::clear() {
    _lines.clear();
    if (!_text) return;
    _text->set_text("");
    _text->set_scrollV(0);
}

void Log::destroy() {
    if (_text) {
        removeChild(_text);
        _text = nullptr;
    }
    _lines.clear();
    Window::destroy();
}

void Log::registerClass() {
    using L = Log;
    platform::ClassInfo::define<L>("kestrel.system.debug.Log")
        .parent<Window>()
        .staticField("MAX_LOG_LINES", &L::MAX_LOG_LINES)
        .staticProperty("LINE_BREAK", [] { return std::string(LINE_BREAK); })
        .field("_text", &L::_text)
        .field("_lines", &L::_lines)
        .method("add", &L::add, {Dynamic(false)})
        .method("clear", &L::clear);
}

}  // namespace kestrel
