#pragma once

#include <string>
#include <string_view>

#include "platform/display/text/FormattedText.h"

namespace platform {

// The HTML subset of TextField.htmlText, both ways.
//
// Read: <font face size color>, <b>, <i>, <u>, <a href target>, <p align>, <br>,
// <textformat leftmargin rightmargin indent blockindent leading>; other tags are skipped and
// their content kept. Entities &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric references
// (&#62; &#x3E;) are decoded; anything else stays as written, as does a "<" that opens no tag.
// A <p> starts a new line unless the text already ends with one, and a line follows a </p>
// only when more text comes. Sizes may be relative ("+2").
// Written: the runs of like format, each in the tags that differ from the base format, line
// breaks as <br>, paragraphs whose alignment differs from the base wrapped in <p align>; so
// that reading back what was written gives the same text and formats.
class HtmlText {
public:
    // Replaces the content of `out` with the text of `html`, formatted from `base` (complete).
    // Returns whether HTML added after `html` may be read on its own with append(): true when
    // `html` left no tag open, no line pending and ends with a tag.
    static bool parse(std::string_view html, const TextFormat& base, FormattedText& out);
    // Reads `html` as if it followed what `out` holds; same result as parse().
    static bool append(std::string_view html, const TextFormat& base, FormattedText& out);
    static std::string write(const FormattedText& text, const TextFormat& base);
    // Whether HTML added after this output of write() may be read on its own.
    static bool appendable(std::string_view written);
};

}  // namespace platform
