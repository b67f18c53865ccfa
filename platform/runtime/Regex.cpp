/*
 * Compiles a PCRE2 pattern once and answers every search on a private copy of the subject,
 * `_subject`. Each public search copies its text there first and then calls `find`, so `matched`,
 * `matchedLeft`, `matchedRight` and `matchedPos` read byte ranges from `_groups` against that
 * copy. `replace` and `split` loop over `find`, using `nextStart` to advance, and stop after the
 * first match unless the "g" option was given. A failed search empties `_groups`, so the accessors
 * raise an error until the next successful match.
 */
#include "platform/runtime/Regex.h"

// PCRE2 needs the code unit width defined before its header, to select the 8-bit (UTF-8)
// functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/runtime/Error.h"

namespace platform {

// Frees the match data before the code it was made from; both pointers stay null when compiling
// fails, and PCRE2's free functions ignore null.
struct Regex::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    ~Compiled() {
        pcre2_match_data_free(data);
        pcre2_code_free(code);
    }
};

Regex::Regex(std::string_view pattern, std::string_view options)
    : _compiled(std::make_unique<Compiled>()) {
    // Invalid UTF-8 in the subject is matched safely instead of being undefined behaviour.
    std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    // Letters other than i, m, s and g are ignored; "g" is no PCRE2 flag and only changes how
    // `replace` and `split` loop.
    for (char option : options) {
        if (option == 'i') flags |= PCRE2_CASELESS;
        else if (option == 'm') flags |= PCRE2_MULTILINE;
        else if (option == 's') flags |= PCRE2_DOTALL;
        else if (option == 'g') _global = true;
    }
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    _compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                    flags, &errorCode, &errorOffset, nullptr);
    if (!_compiled->code) {
        // `errorOffset` is the byte in the pattern where compiling stopped.
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof message);
        throw Error("Invalid regular expression: " + std::string(reinterpret_cast<char*>(message)) +
                    " at " + std::to_string(errorOffset));
    }
    // Sized from the pattern: one start/end pair for the whole match and one for each group.
    _compiled->data = pcre2_match_data_create_from_pattern(_compiled->code, nullptr);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::find(std::string_view text, std::size_t start, std::size_t end) {
    // Cleared first, so a failed search leaves no stale groups and `matched` then raises "No
    // string matched".
    _groups.clear();
    // `end` is passed as the subject length, so nothing at or past it can match. Offsets are still
    // counted from the start of `text`.
    int rc = pcre2_match(_compiled->code, reinterpret_cast<PCRE2_SPTR>(text.data()), end, start, 0,
                         _compiled->data, nullptr);
    // Any negative code counts as no match: both "no match" and matching errors.
    if (rc < 0) return false;
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(_compiled->data);
    std::uint32_t count = pcre2_get_ovector_count(_compiled->data);
    for (std::uint32_t i = 0; i < count; ++i) {
        // `rc` is one more than the highest group that matched. For example, `(a)|(b)` on "b"
        // gives rc 3, and group 1 is unset, so it is stored as (-1, -1) and reads as "".
        bool set = i < static_cast<std::uint32_t>(rc) && ovector[2 * i] != PCRE2_UNSET;
        _groups.emplace_back(set ? static_cast<std::ptrdiff_t>(ovector[2 * i]) : -1,
                             set ? static_cast<std::ptrdiff_t>(ovector[2 * i + 1]) : -1);
    }
    return true;
}

bool Regex::match(std::string_view text) {
    _subject.assign(text);
    return find(_subject, 0, _subject.size());
}

bool Regex::matchSub(std::string_view text, int pos, int len) {
    _subject.assign(text);
    std::size_t size = _subject.size();
    // Out-of-range arguments are clamped. For a 10-byte text, pos 8 with len 5 searches [8, 10),
    // and a negative pos starts at 0.
    std::size_t start = pos < 0 ? 0 : std::min(static_cast<std::size_t>(pos), size);
    std::size_t end = len < 0 ? size : std::min(start + static_cast<std::size_t>(len), size);
    return find(_subject, start, end);
}

std::string Regex::matched(int group) const {
    if (_groups.empty()) throw Error("No string matched");
    if (group < 0 || static_cast<std::size_t>(group) >= _groups.size())
        throw Error("Invalid group");
    auto [start, end] = _groups[static_cast<std::size_t>(group)];
    if (start < 0) return "";
    return _subject.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::string Regex::matchedLeft() const {
    if (_groups.empty()) throw Error("No string matched");
    return _subject.substr(0, static_cast<std::size_t>(_groups[0].first));
}

std::string Regex::matchedRight() const {
    if (_groups.empty()) throw Error("No string matched");
    return _subject.substr(static_cast<std::size_t>(_groups[0].second));
}

std::pair<int, int> Regex::matchedPos() const {
    if (_groups.empty()) throw Error("No string matched");
    // The pair is (position, length), so a match over bytes 3 to 7 gives {3, 4}.
    return {static_cast<int>(_groups[0].first),
            static_cast<int>(_groups[0].second - _groups[0].first)};
}

std::string Regex::expand(std::string_view by) const {
    std::string out;
    for (std::size_t i = 0; i < by.size(); ++i) {
        if (by[i] == '$' && i + 1 < by.size() && by[i + 1] == '$') {
            out += '$';
            ++i;
        } else if (by[i] == '$' && i + 1 < by.size() && by[i + 1] >= '0' && by[i + 1] <= '9' &&
                   static_cast<std::size_t>(by[i + 1] - '0') < _groups.size()) {
            out += matched(by[i + 1] - '0');
            ++i;
        } else {
            out += by[i];
        }
    }
    return out;
}

// Where the next search starts: after the match, or one code point further after an empty
// match, so a pattern that matches nothing cannot loop forever.
std::size_t Regex::nextStart(std::size_t matchStart, std::size_t matchEnd,
                             std::size_t limit) const {
    if (matchEnd > matchStart) return matchEnd;
    // Skips UTF-8 continuation bytes (10xxxxxx) so the next search starts on a code point. After
    // an empty match at 0 in "é…", the next start is 2.
    std::size_t next = matchEnd + 1;
    while (next < limit && (static_cast<unsigned char>(_subject[next]) & 0xC0) == 0x80) ++next;
    return next;
}

std::string Regex::replace(std::string_view text, std::string_view by) {
    _subject.assign(text);
    std::string out;
    std::size_t copied = 0;
    std::size_t start = 0;
    // `<=` lets an empty match at the very end still be found.
    while (start <= _subject.size() && find(_subject, start, _subject.size())) {
        auto [s, e] = _groups[0];
        out.append(_subject, copied, static_cast<std::size_t>(s) - copied);
        out += expand(by);
        copied = static_cast<std::size_t>(e);
        if (!_global) break;
        start =
            nextStart(static_cast<std::size_t>(s), static_cast<std::size_t>(e), _subject.size());
    }
    // Appends the text after the last match, or the whole text when nothing matched.
    out.append(_subject, std::min(copied, _subject.size()), std::string::npos);
    return out;
}

std::vector<std::string> Regex::split(std::string_view text) {
    _subject.assign(text);
    std::vector<std::string> parts;
    std::size_t pieceStart = 0;
    std::size_t start = 0;
    while (start <= _subject.size() && find(_subject, start, _subject.size())) {
        auto [s, e] = _groups[0];
        // An empty match at the very start or end splits nothing off.
        if (e == s && (s == 0 || static_cast<std::size_t>(s) == _subject.size())) {
            start = nextStart(static_cast<std::size_t>(s), static_cast<std::size_t>(e),
                              _subject.size());
            continue;
        }
        // With "," as the pattern, "a,b,c" splits into "a", "b" and "c" with "g", and into "a" and
        // "b,c" without it.
        parts.push_back(_subject.substr(pieceStart, static_cast<std::size_t>(s) - pieceStart));
        pieceStart = static_cast<std::size_t>(e);
        if (!_global) break;
        start =
            nextStart(static_cast<std::size_t>(s), static_cast<std::size_t>(e), _subject.size());
    }
    // The last piece is always added, so a text with no match gives one part: the whole text.
    parts.push_back(_subject.substr(std::min(pieceStart, _subject.size())));
    return parts;
}

}  // namespace platform
