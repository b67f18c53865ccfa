#pragma once

#include <string>
#include <string_view>

#include "platform/display/FormattedText.h"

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
    static void parse(std::string_view html, const TextFormat& base, FormattedText& out);
    static std::string write(const FormattedText& text, const TextFormat& base);
};

}  // namespace platform
