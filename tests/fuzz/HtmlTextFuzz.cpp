// Feeds arbitrary text to the reader of text-field HTML, the way a text from a file or the
// player reaches it, then writes what was read as HTML and reads that again. Every input must
// end in formatted text, without a fault. (Reading back what was written does not always give
// the same text yet: see docs/fuzzing.md.)
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/display/text/FormattedText.h"
#include "platform/display/text/HtmlText.h"
#include "platform/display/text/TextFormat.h"

namespace {

const platform::TextFormat& base() {
    static const platform::TextFormat format = [] {
        platform::TextFormat f;
        f.font = "Base";
        f.size = 12;
        f.color = 0xFFFFFF;
        return platform::TextFormat::completed(f);
    }();
    return format;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string html(reinterpret_cast<const char*>(data), size);
    platform::FormattedText read;
    platform::HtmlText::parse(html, base(), read);
    platform::FormattedText again;
    platform::HtmlText::parse(platform::HtmlText::write(read, base()), base(), again);
    return 0;
}
