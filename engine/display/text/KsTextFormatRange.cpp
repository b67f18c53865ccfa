/*
 * Ties a span format to start and end character indices, which are kept in an integer range object
 * of its own.
 */
#include "engine/display/text/KsTextFormatRange.h"

#include "engine/display/text/KsTextFormat.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// Each format range gets a new range object, so changing one range's bounds leaves every other
// range alone.
KsTextFormatRange::KsTextFormatRange(platform::Ref<KsTextFormat> Format, int Start, int End)
    : range(platform::make<KsRange<int>>(Start, End)), format(std::move(Format)) {}

// By name, start and end default to -1, the same defaults that addFormat gives its bounds.
void KsTextFormatRange::registerClass() {
    platform::ClassInfo::define<KsTextFormatRange>("kestrel.text.KsTextFormatRange")
        .field("range", &KsTextFormatRange::range)
        .field("format", &KsTextFormatRange::format)
        .constructor<platform::Ref<KsTextFormat>, int, int>(
            {platform::Dynamic(), platform::Dynamic(-1), platform::Dynamic(-1)});
}

}  // namespace kestrel
