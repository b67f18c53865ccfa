#pragma once

#include <optional>
#include <string>

#include "platform/runtime/Object.h"

namespace kestrel {

// The alignment values of a text sprite. They are plain strings, the same ones the platform's
// text formats use, so they pass to a TextFormat unchanged.
class KsTextAlign : public platform::Object {
public:
    static inline const std::string LEFT = "left";
    static inline const std::string CENTER = "center";
    static inline const std::string RIGHT = "right";
    static inline const std::string JUSTIFY = "justify";

    // The alignment of that name, or nothing for any other text.
    static std::optional<std::string> fromString(const std::optional<std::string>& alignment);

    // Makes the values known by name ("kestrel.text.KsTextAlign").
    static void registerClass();
};

}  // namespace kestrel
