/*
 * Builds a span format. Colour, bold and italic go into a platform text format, and the border
 * colour is kept beside it. By name, the border colour is a writable field, the format is
 * read-only and all four constructor arguments may be left unset.
 */
#include "engine/display/text/KsTextFormat.h"

#include "platform/display/text/TextFormat.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// The two leading nullopts leave font and size unset, so the span keeps the whole text's. An unset
// border colour becomes 0.
KsTextFormat::KsTextFormat(std::optional<int> FontColor, std::optional<bool> Bold,
                           std::optional<bool> Italic, std::optional<int> BorderColor)
    : borderColor(BorderColor.value_or(0)),
      format(platform::make<platform::TextFormat>(std::nullopt, std::nullopt, FontColor, Bold,
                                                  Italic)) {}

void KsTextFormat::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<KsTextFormat>("kestrel.text.KsTextFormat")
        .field("borderColor", &KsTextFormat::borderColor)
        .property("format", &KsTextFormat::get_format)
        .constructor<std::optional<int>, std::optional<bool>, std::optional<bool>,
                     std::optional<int>>({Dynamic(), Dynamic(), Dynamic(), Dynamic()});
}

}  // namespace kestrel
