/*
 * Pairs a span format with the marker text that encloses that span in markup. Registration makes
 * both writable fields and gives a two-argument constructor.
 */
#include "engine/display/text/KsTextFormatMarkerPair.h"

#include "engine/display/text/KsTextFormat.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// Neither argument is checked: a null format or an unset marker is stored exactly as given.
KsTextFormatMarkerPair::KsTextFormatMarkerPair(platform::Ref<KsTextFormat> Format,
                                               std::optional<std::string> Marker)
    : format(std::move(Format)), marker(std::move(Marker)) {}

// Both constructor arguments must be passed by name, because neither has a default.
void KsTextFormatMarkerPair::registerClass() {
    platform::ClassInfo::define<KsTextFormatMarkerPair>("kestrel.text.KsTextFormatMarkerPair")
        .field("format", &KsTextFormatMarkerPair::format)
        .field("marker", &KsTextFormatMarkerPair::marker)
        .constructor<platform::Ref<KsTextFormat>, std::optional<std::string>>(
            {platform::Dynamic(), platform::Dynamic()});
}

}  // namespace kestrel
