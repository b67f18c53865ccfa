/*
 * Checks alignment text against the four known values and makes those values readable by name, so
 * scripts can use KsTextAlign.LEFT and the others.
 */
#include "engine/display/text/KsTextAlign.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

std::optional<std::string> KsTextAlign::fromString(const std::optional<std::string>& alignment) {
    if (!alignment) return std::nullopt;
    // The match is exact and case-sensitive. "Left" or "left " gives nothing. A match returns the
    // stored constant rather than the caller's string.
    for (const std::string* known : {&LEFT, &CENTER, &RIGHT, &JUSTIFY}) {
        if (*alignment == *known) return *known;
    }
    return std::nullopt;
}

void KsTextAlign::registerClass() {
    platform::ClassInfo::define<KsTextAlign>("kestrel.text.KsTextAlign")
        .staticField("LEFT", &LEFT)
        .staticField("CENTER", &CENTER)
        .staticField("RIGHT", &RIGHT)
        .staticField("JUSTIFY", &JUSTIFY)
        .noFactory();
}

}  // namespace kestrel
