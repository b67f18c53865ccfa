#include "engine/debug/Log.h"

#include "engine/debug/LogStyle.h"
#include "engine/math/KsStringUtil.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Shows a value's text literally inside HTML.
std::string escapeHtml(std::string text) {
    replaceAll(text, "&", "&amp;");
    replaceAll(text, "<", "&lt;");
    replaceAll(text, ">", "&gt;");
    return text;
}

}  // namespace

Log::Log() : Window("Log") {}

std::string Log::formatLine(const std::vector<Dynamic>& items, const LogStyle& style) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += " ";
        text += escapeHtml(items[i].toString());
    }
    return KsStringUtil::htmlFormat(style.prefix + text, style.size, style.color, style.bold,
                                    style.italic, style.underlined);
}

bool Log::add(const Dynamic& data, const Ref<LogStyle>& style, bool fireOnce) {
    if (data.isNull()) return false;
    std::vector<Dynamic> items;
    if (data.isArray()) {
        for (int i = 0; i < data.length(); ++i) items.push_back(data.at(i));
    } else {
        items.push_back(data);
    }
    std::string line = formatLine(items, style ? *style : *LogStyle::NORMAL);
    if (fireOnce) {
        for (const std::string& shown : _lines) {
            if (shown == line) return false;
        }
    }
    if (_lines.empty()) htmlText.clear();
    _lines.push_back(line);
    if (_lines.size() <= static_cast<std::size_t>(MAX_LOG_LINES)) {
        htmlText += line + LINE_BREAK;
    } else {
        _lines.erase(_lines.begin());
        htmlText.clear();
        for (const std::string& shown : _lines) htmlText += shown + LINE_BREAK;
    }
    return true;
}

void Log::clear() {
    htmlText.clear();
    _lines.clear();
}

void Log::destroy() {
    _lines.clear();
    Window::destroy();
}

void Log::registerClass() {
    using L = Log;
    platform::ClassInfo::define<L>("kestrel.system.debug.Log")
        .parent<Window>()
        .staticField("MAX_LOG_LINES", &L::MAX_LOG_LINES)
        .field("_lines", &L::_lines)
        .field("htmlText", &L::htmlText)
        .method("add", &L::add, {Dynamic(false)})
        .method("clear", &L::clear);
}

}  // namespace kestrel
