#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A Perl-style regular expression over PCRE2, on UTF-8 text.
//
// Options: "i" ignores case, "m" makes ^ and $ match at line ends, "s" lets . match line
// ends, "g" makes replace and split act on every match instead of the first. A pattern that
// does not compile raises platform::Error. `match` remembers the last match for `matched`.
class Regex {
public:
    explicit Regex(std::string_view pattern, std::string_view options = "");
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    bool match(std::string_view text);
    // Matches inside text[pos, pos + len) (len < 0: to the end); positions stay those of text.
    bool matchSub(std::string_view text, int pos, int len = -1);
    // Group n of the last match ("" for a group that took no part). Without a match, or for
    // a group the pattern does not have, raises platform::Error.
    std::string matched(int group) const;
    // The text before and after the last match.
    std::string matchedLeft() const;
    std::string matchedRight() const;
    // Byte position and length of the last match.
    std::pair<int, int> matchedPos() const;

    // Replaces the first match (every match with "g"); in `by`, "$n" is group n and "$$" a "$".
    std::string replace(std::string_view text, std::string_view by);
    // Splits at the first match (every match with "g").
    std::vector<std::string> split(std::string_view text);

private:
    struct Compiled;
    bool find(std::string_view text, std::size_t start, std::size_t end);
    std::string expand(std::string_view by) const;
    std::size_t nextStart(std::size_t matchStart, std::size_t matchEnd, std::size_t limit) const;

    std::unique_ptr<Compiled> _compiled;
    bool _global = false;
    std::string _subject;
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> _groups;  // byte ranges; -1 for unset
};

}  // namespace platform
