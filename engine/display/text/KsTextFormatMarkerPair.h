#pragma once

#include <optional>
#include <string>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsTextFormat;

// A markup rule: text between two occurrences of `marker` takes `format`.
class KsTextFormatMarkerPair : public platform::Object {
public:
    KsTextFormatMarkerPair(platform::Ref<KsTextFormat> Format, std::optional<std::string> Marker);

    // Makes the class known by name ("kestrel.text.KsTextFormatMarkerPair").
    static void registerClass();

    platform::Ref<KsTextFormat> format;
    std::optional<std::string> marker;
};

}  // namespace kestrel
