/*
 * Turns a subset of HTML into a FormattedText and back. Reading, Parser walks the bytes once: tags
 * are found through TagEnds and readTag, entities through decodeEntity, and other bytes are
 * decoded as UTF-8 into a pending run. That run is written out in the format on top of a stack of
 * open tags just before each tag changes the stack. Each opening tag copies the top format,
 * changes it and pushes it; a closing tag pops back to the nearest open tag of its name. Writing,
 * each line goes through writeRuns, which wraps every run of like format in the tags that make it
 * differ from the base format.
 */
#include "platform/display/text/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/display/text/TextFormatAlign.h"
#include "platform/display/text/Utf8.h"

namespace platform {

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Open tags kept at most; each holds a format, so a runaway nesting must not grow without end.
constexpr std::size_t MAX_NESTING = 256;

// Lower-cases byte by byte; the cast to unsigned char keeps bytes above 0x7F, such as parts of a
// UTF-8 name, valid arguments for std::tolower.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Looks names up in written order, so when a tag repeats an attribute the first one counts. The
// pointer refers into `attrs` and lives only as long as it does.
const std::string* attribute(const Attributes& attrs, std::string_view name) {
    for (const auto& [key, value] : attrs)
        if (key == name) return &value;
    return nullptr;
}

// Reads a leading number and ignores what follows, so "12px" gives 12. Text with no number, and
// values strtod reads as infinite or NaN such as "inf", give nothing, so the caller keeps what it
// had.
std::optional<double> number(const std::string& text) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Takes hex with a leading "#", "0x" or nothing. Up to eight digits are read and only the low 24
// bits kept, so "#FF8800" gives 0xFF8800 and "#80FF8800" gives the same. Any byte that is not a
// hex digit rejects the whole value.
std::optional<int> color(std::string text) {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.erase(0, 2);
    if (text.empty() || text.size() > 8) return std::nullopt;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (*end != '\0') return std::nullopt;
    return static_cast<int>(v & 0xFFFFFF);
}

// The most bytes an entity may span, its '&' and ';' included ("&#x010FFFF;").
constexpr std::size_t MAX_ENTITY_LENGTH = 11;

// Decodes the entity starting at html[i] ('&'); returns false when it is not one. Only the few
// bytes an entity may span are looked at, so a text of many '&' is read in linear time.
bool decodeEntity(std::string_view html, std::size_t& i, std::u32string& out) {
    // The window ends ten bytes after the '&' or at the end of the text; with no ';' inside it
    // there is no entity, and the caller keeps the '&' as text with `i` unchanged.
    std::string_view window = html.substr(i + 1, MAX_ENTITY_LENGTH - 1);
    std::size_t nameLength = window.find(';');
    if (nameLength == std::string_view::npos) return false;
    std::size_t semi = i + 1 + nameLength;
    std::string_view name = window.substr(0, nameLength);
    char32_t c = 0;
    if (name == "amp") c = U'&';
    else if (name == "lt") c = U'<';
    else if (name == "gt") c = U'>';
    else if (name == "quot") c = U'"';
    else if (name == "apos") c = U'\'';
    else if (name == "nbsp") c = 0xA0;
    else if (name.size() > 1 && name[0] == '#') {
        // Numeric references: "#62" is read in decimal, "#x3E" in hex; at most seven digits, no
        // trailing bytes, and neither zero nor anything past U+10FFFF is accepted.
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string digits(name.substr(hex ? 2 : 1));
        if (digits.empty() || digits.size() > 7) return false;
        char* end = nullptr;
        unsigned long v = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        if (*end != '\0' || v == 0 || v > 0x10FFFF) return false;
        c = static_cast<char32_t>(v);
    } else {
        // Named entities other than the six above, such as "&copy;", are left as written.
        return false;
    }
    out.push_back(c);
    // On success `i` moves past the ';', so the caller resumes after the entity.
    i = semi + 1;
    return true;
}

// A tag as read: its name lower-cased, whether it closes, and its attributes in written order with
// lower-cased keys and values as written.
struct Tag {
    std::string name;
    bool closing = false;
    Attributes attrs;
};

// Where the next '>' of the text is, from a position on. The last answer is remembered, so that
// the many '<' before one '>' (or before the end, when none comes) do not each search the rest
// of the text again: reading on through the text, the search covers it once.
class TagEnds {
public:
    explicit TagEnds(std::string_view html) : _html(html) {}

    // The position of the first '>' at or after `from`; npos when there is none.
    std::size_t nextFrom(std::size_t from) {
        // The remembered '>' is still the answer for any `from` between where that search began
        // and the '>' itself, since no '>' lies in between; only a `from` outside that range
        // searches again. When the last search found none, _found is npos and every later `from`
        // reuses it.
        if (from < _searchedFrom || from > _found) {
            _searchedFrom = from;
            _found = _html.find('>', from);
        }
        return _found;
    }

private:
    std::string_view _html;
    // No '>' lies in [_searchedFrom, _found); nothing searched yet while _searchedFrom is npos.
    std::size_t _searchedFrom = std::string_view::npos;
    std::size_t _found = std::string_view::npos;
};

// Reads a tag from what stands between its '<' and its '>'.
Tag readTag(std::string_view body) {
    // Names take letters, digits, '!' and '-', so "<!DOCTYPE html>" reads as the tag "!doctype",
    // which handle() then ignores.
    Tag tag;
    std::size_t p = 0;
    if (p < body.size() && body[p] == '/') {
        tag.closing = true;
        ++p;
    }
    std::size_t nameEnd = p;
    while (nameEnd < body.size() && (std::isalnum(static_cast<unsigned char>(body[nameEnd])) ||
                                     body[nameEnd] == '!' || body[nameEnd] == '-'))
        ++nameEnd;
    tag.name = lower(body.substr(p, nameEnd - p));
    p = nameEnd;
    while (p < body.size()) {
        // Spaces and stray '/' between attributes are skipped, so "<br/>" reads like "<br>".
        while (p < body.size() &&
               (std::isspace(static_cast<unsigned char>(body[p])) || body[p] == '/'))
            ++p;
        std::size_t keyStart = p;
        while (p < body.size() && body[p] != '=' &&
               !std::isspace(static_cast<unsigned char>(body[p])) && body[p] != '/')
            ++p;
        std::string key = lower(body.substr(keyStart, p - keyStart));
        while (p < body.size() && std::isspace(static_cast<unsigned char>(body[p]))) ++p;
        std::string value;
        if (p < body.size() && body[p] == '=') {
            ++p;
            while (p < body.size() && std::isspace(static_cast<unsigned char>(body[p]))) ++p;
            // A quoted value runs to its matching quote, or to the end of the tag when none
            // follows; an unquoted one runs to the next space, so size=+2 gives "+2".
            if (p < body.size() && (body[p] == '"' || body[p] == '\'')) {
                char quote = body[p++];
                std::size_t valueEnd = body.find(quote, p);
                if (valueEnd == std::string_view::npos) valueEnd = body.size();
                value = std::string(body.substr(p, valueEnd - p));
                p = std::min(body.size(), valueEnd + 1);
            } else {
                std::size_t valueStart = p;
                while (p < body.size() && !std::isspace(static_cast<unsigned char>(body[p]))) ++p;
                value = std::string(body.substr(valueStart, p - valueStart));
            }
        }
        // A value with no name before it, as in "= x", is read and dropped.
        if (!key.empty()) tag.attrs.emplace_back(std::move(key), std::move(value));
        else if (p < body.size()) ++p;
    }
    return tag;
}

class Parser {
public:
    // The bottom entry, with an empty name and the base format, is never popped, so current()
    // always has a format.
    Parser(const TextFormat& base, FormattedText& out) : _out(out) { _stack.push_back({"", base}); }

    // Whether parsing more HTML after this from a fresh start gives what parsing the two as one
    // would: every tag closed, no line held back, nothing left open at the end.
    bool endedClean(std::string_view html) const {
        // Ending on '>' means every '<' met found its '>', and no entity can be left unfinished
        // for the next part to complete.
        return _stack.size() == 1 && !_pendingBreak && !_openComment && !html.empty() &&
               html.back() == '>';
    }

    void run(std::string_view html) {
        TagEnds tagEnds(html);
        std::size_t i = 0;
        while (i < html.size()) {
            char c = html[i];
            // Only a '<' followed by a letter, '/' or '!' can open a tag; otherwise, or when no
            // '>' follows anywhere, it falls through and is kept as a character.
            if (c == '<' && startsTag(html, i)) {
                // A comment is skipped up to its "-->"; one left open swallows the rest of the
                // text and is remembered so endedClean() reports it.
                if (html.compare(i, 4, "<!--") == 0) {
                    std::size_t end = html.find("-->", i + 4);
                    _openComment = end == std::string_view::npos;
                    i = _openComment ? html.size() : end + 3;
                    continue;
                }
                std::size_t close = tagEnds.nextFrom(i + 1);
                if (close != std::string_view::npos) {
                    Tag tag = readTag(html.substr(i + 1, close - i - 1));
                    i = close + 1;
                    // Text gathered so far is written before the tag changes the stack, so it
                    // keeps the format it was read in.
                    flush();
                    handle(tag);
                    continue;
                }
            }
            if (c == '&' && decodeEntity(html, i, _run)) {
                startRun();
                continue;
            }
            std::size_t next = i + 1;
            // ASCII bytes stand for themselves; a byte above 0x7F is taken with the continuation
            // bytes (10xxxxxx) after it and decoded as one UTF-8 sequence.
            if (static_cast<unsigned char>(c) < 0x80) {
                _run.push_back(static_cast<char32_t>(c));
            } else {
                while (next < html.size() &&
                       (static_cast<unsigned char>(html[next]) & 0xC0) == 0x80)
                    ++next;
                _run += Utf8::decode(html.substr(i, next - i));
            }
            // Every character that arrives, decoded or literal, first releases a line held back by
            // </p>.
            startRun();
            i = next;
        }
        // Text after the last tag is written here, so nothing stays in _run after run().
        flush();
    }

private:
    // So "a < b", "<3" and a '<' at the very end stay text.
    static bool startsTag(std::string_view html, std::size_t i) {
        if (i + 1 >= html.size()) return false;
        char n = html[i + 1];
        return std::isalpha(static_cast<unsigned char>(n)) || n == '/' || n == '!';
    }

    const TextFormat& current() const { return _stack.back().second; }

    // Text arrives: a line held back by a closed paragraph is written first.
    void startRun() {
        // The held-back break goes at the end of the output in the closed paragraph's format,
        // ahead of the character just gathered in _run, which flush() writes later.
        if (!_pendingBreak) return;
        _pendingBreak = false;
        std::u32string text = std::move(_run);
        _out.replace(_out.length(), _out.length(), U"\n", _breakFormat);
        _run = std::move(text);
    }

    // Appends the gathered characters at the end of the output in the format of the innermost open
    // tag.
    void flush() {
        if (_run.empty()) return;
        _out.replace(_out.length(), _out.length(), _run, current());
        _run.clear();
    }

    // An empty output counts as ending with a break, so a leading <p> adds no empty line.
    bool endsWithBreak() const {
        int n = _out.length();
        return n == 0 || _out.chars()[n - 1] == U'\n';
    }

    void push(const std::string& name, const TextFormat& format) {
        _stack.emplace_back(name, format);
    }

    // Searches from the innermost tag outward and drops the match with every tag opened inside it:
    // in "<b><i>x</b>y" the </b> also ends the <i>, so "y" is plain. A closing tag with no open
    // match changes nothing.
    void pop(const std::string& name) {
        for (std::size_t k = _stack.size(); k-- > 1;) {
            if (_stack[k].first == name) {
                _stack.resize(k);
                return;
            }
        }
    }

    void handle(const Tag& tag) {
        if (tag.closing) {
            // A </p> only holds back its line break; the break is written when more text comes, is
            // replaced by a following <br> or <p>, and is not written at the end of the input.
            if (tag.name == "p" && !endsWithBreak()) {
                _pendingBreak = true;
                _breakFormat = current();  // the line break belongs to the closed paragraph
            }
            pop(tag.name);
            return;
        }
        // <br> writes its own break in the current format in place of one held back by </p>, so
        // "</p><br>" gives one break, not two.
        if (tag.name == "br") {
            _pendingBreak = false;
            _run = U"\n";
            flush();
            return;
        }
        // At most MAX_NESTING tags above the base are kept; past that, opening tags, <p> included,
        // are ignored while closing tags still pop.
        if (_stack.size() > MAX_NESTING) return;  // deeper tags add nothing; their text stays
        TextFormat f = current();
        if (tag.name == "font") applyFont(tag.attrs, f);
        else if (tag.name == "b") f.bold = true;
        else if (tag.name == "i") f.italic = true;
        else if (tag.name == "u") f.underline = true;
        else if (tag.name == "a") applyLink(tag.attrs, f);
        else if (tag.name == "p") openParagraph(tag.attrs, f);
        else if (tag.name == "textformat") applyTextFormat(tag.attrs, f);
        else return;  // unknown tags add nothing; their content is kept
        push(tag.name, f);
    }

    static void applyFont(const Attributes& attrs, TextFormat& f) {
        if (auto* face = attribute(attrs, "face")) f.font = *face;
        if (auto* size = attribute(attrs, "size")) {
            if (auto v = number(*size)) {
                bool relative = !size->empty() && ((*size)[0] == '+' || (*size)[0] == '-');
                // A size starting with '+' or '-' is relative to the inherited size, 12 when none
                // is set: "+2" on 12 gives 14; the result is kept at 1 or more, so "-20" on 12
                // gives 1.
                f.size = std::max(1.0, relative ? f.size.value_or(12) + *v : *v);
            }
        }
        if (auto* c = attribute(attrs, "color")) {
            if (auto v = color(*c)) f.color = *v;
        }
        if (auto* spacing = attribute(attrs, "letterspacing")) {
            if (auto v = number(*spacing)) f.letterSpacing = *v;
        }
        // Any kerning value other than "0" or "false", even an empty one, turns kerning on.
        if (auto* kerning = attribute(attrs, "kerning"))
            f.kerning = *kerning != "0" && *kerning != "false";
    }

    static void applyLink(const Attributes& attrs, TextFormat& f) {
        // An href with no value sets an empty URL.
        if (auto* href = attribute(attrs, "href")) f.url = *href;
        if (auto* target = attribute(attrs, "target")) f.target = *target;
    }

    void openParagraph(const Attributes& attrs, TextFormat& f) {
        // A <p> writes its own line break in place of one held back by a previous </p>: "</p><p>"
        // gives a single break, in the format outside both paragraphs.
        _pendingBreak = false;
        if (!endsWithBreak()) {
            _run = U"\n";
            flush();
        }
        if (auto* align = attribute(attrs, "align")) {
            // Alignment is lower-cased before comparing; a value matching none of the four
            // constants leaves the inherited alignment.
            std::string a = lower(*align);
            if (a == TextFormatAlign::LEFT || a == TextFormatAlign::CENTER ||
                a == TextFormatAlign::RIGHT || a == TextFormatAlign::JUSTIFY)
                f.align = a;
        }
    }

    static void applyTextFormat(const Attributes& attrs, TextFormat& f) {
        // Each margin, indent and leading is set only from a value number() accepts; others keep
        // what enclosing tags gave.
        auto set = [&attrs](const char* name, std::optional<double>& field) {
            if (auto* text = attribute(attrs, name)) {
                if (auto v = number(*text)) field = *v;
            }
        };
        set("leftmargin", f.leftMargin);
        set("rightmargin", f.rightMargin);
        set("indent", f.indent);
        set("blockindent", f.blockIndent);
        set("leading", f.leading);
    }

    FormattedText& _out;
    // Open tags by name, each with the format in force inside it; the top is what new text takes.
    std::vector<std::pair<std::string, TextFormat>> _stack;
    // Characters read but not yet written to the output.
    std::u32string _run;
    // Set by </p> when the output does not already end with a break; cleared by text, <br> or <p>.
    bool _pendingBreak = false;
    bool _openComment = false;
    // Format of the paragraph whose </p> set _pendingBreak, used for that break.
    TextFormat _breakFormat;
};

// In text only '&', '<' and '>' are escaped; quotes and everything else are written as UTF-8.
void escapeInto(std::string& out, char32_t c) {
    switch (c) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        default: Utf8::append(out, c);
    }
}

// Values are written inside double quotes, so '"' is escaped along with '&' and '<'; single quotes
// stay.
std::string attributeText(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '"') out += "&quot;";
        else if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else out.push_back(c);
    }
    return out;
}

// Up to ten significant digits with no trailing zeros: 12 gives "12", 1.5 gives "1.5".
std::string formatNumber(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

// Six upper-case hex digits, high nibble first: 0xFF8800 gives "#FF8800", 255 gives "#0000FF".
std::string hexColor(int color) {
    static const char* digits = "0123456789ABCDEF";
    std::string out = "#";
    for (int shift = 20; shift >= 0; shift -= 4) out.push_back(digits[(color >> shift) & 0xF]);
    return out;
}

// Writes characters [begin, end) as runs of like format.
void writeRuns(const FormattedText& text, const TextFormat& base, int begin, int end,
               std::string& out) {
    // A run is the longest stretch from i sharing one format index. Tags open as <a>, <font>, then
    // <b>, <i>, <u>, and close is built by prepending, so they close in reverse order.
    const std::u32string& chars = text.chars();
    int i = begin;
    while (i < end) {
        int f = text.formatIndexAt(i);
        int runEnd = i;
        while (runEnd < end && text.formatIndexAt(runEnd) == f) ++runEnd;
        const TextFormat& format = text.formatAt(i);
        std::string open, close;
        std::string fontAttrs;
        // Only attributes that are set and differ from the base are written; the reader starts
        // from the same base, so what is left out is inherited back.
        if (format.font != base.font && format.font)
            fontAttrs += " face=\"" + attributeText(*format.font) + "\"";
        if (format.size != base.size && format.size)
            fontAttrs += " size=\"" + formatNumber(*format.size) + "\"";
        if (format.color != base.color && format.color)
            fontAttrs += " color=\"" + hexColor(*format.color) + "\"";
        if (format.letterSpacing != base.letterSpacing && format.letterSpacing)
            fontAttrs += " letterSpacing=\"" + formatNumber(*format.letterSpacing) + "\"";
        if (format.kerning != base.kerning && format.kerning)
            fontAttrs += std::string(" kerning=\"") + (*format.kerning ? "1" : "0") + "\"";
        if (format.url.value_or("") != base.url.value_or("") && !format.url.value_or("").empty()) {
            open += "<a href=\"" + attributeText(*format.url) + "\"";
            if (!format.target.value_or("").empty())
                open += " target=\"" + attributeText(*format.target) + "\"";
            open += ">";
            close = "</a>" + close;
        }
        if (!fontAttrs.empty()) {
            open += "<font" + fontAttrs + ">";
            close = "</font>" + close;
        }
        auto flag = [&](const std::optional<bool>& mine, const std::optional<bool>& theirs,
                        const char* tag) {
            // A flag is written only when the run has it on and the base does not.
            if (mine.value_or(false) && !theirs.value_or(false)) {
                open += std::string("<") + tag + ">";
                close = std::string("</") + tag + ">" + close;
            }
        };
        flag(format.bold, base.bold, "b");
        flag(format.italic, base.italic, "i");
        flag(format.underline, base.underline, "u");
        out += open;
        for (int k = i; k < runEnd; ++k) {
            char32_t c = chars[k];
            // Line breaks become <br> inside the run, so the break keeps the run's format.
            if (c == U'\n') out += "<br>";
            else if (c == U'\r')
                out += "&#13;";  // kept as it was, so the text reads back unchanged
            else escapeInto(out, c);
        }
        out += close;
        i = runEnd;
    }
}

}  // namespace

// `out` is emptied first, so the result depends on `html` and `base` alone.
bool HtmlText::parse(std::string_view html, const TextFormat& base, FormattedText& out) {
    out.clear();
    return append(html, base, out);
}

// The parser starts with only `base` open and writes at the end of `out` without reading the
// formats already there; the result tells whether another part may follow this way.
bool HtmlText::append(std::string_view html, const TextFormat& base, FormattedText& out) {
    Parser parser(base, out);
    parser.run(html);
    return parser.endedClean(html);
}

// Output ending in "</p>" is excluded: when its last line has no break of its own, reading it
// leaves a line held back, which a separate append() would lose.
bool HtmlText::appendable(std::string_view written) {
    constexpr std::string_view closedParagraph = "</p>";
    return !written.empty() && written.back() == '>' &&
           !(written.size() >= closedParagraph.size() &&
             written.substr(written.size() - closedParagraph.size()) == closedParagraph);
}

std::string HtmlText::write(const FormattedText& text, const TextFormat& base) {
    std::string out;
    const std::u32string& chars = text.chars();
    const int n = text.length();
    // A missing alignment counts as left, in the base and in each line alike.
    const std::string baseAlign = base.align.value_or(TextFormatAlign::LEFT);
    int begin = 0;
    while (begin < n) {
        // Each line runs through its break, with "\r\n" taken as one: in "ab\r\ncd" the lines are
        // [0, 4) and [4, 6). The last line may have no break.
        int next = begin;
        while (next < n && chars[next] != U'\n' && chars[next] != U'\r') ++next;
        if (next < n) {
            ++next;
            if (chars[next - 1] == U'\r' && next < n && chars[next] == U'\n') ++next;
        }
        // A line's alignment is that of its first character; lines aligned like the base get no
        // <p>.
        std::string align = text.formatAt(begin).align.value_or(TextFormatAlign::LEFT);
        bool wrap = align != baseAlign;
        if (wrap) out += "<p align=\"" + align + "\">";
        writeRuns(text, base, begin, next, out);
        if (wrap) out += "</p>";
        begin = next;
    }
    return out;
}

}  // namespace platform
