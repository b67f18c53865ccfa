#pragma once

#include <optional>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class TextFormat;
}

namespace kestrel {

// The look of one span of a text sprite: text colour, bold and italic (each possibly unset, so
// the span keeps the text's own), and the colour its border copies take.
class KsTextFormat : public platform::Object {
public:
    explicit KsTextFormat(std::optional<int> FontColor = std::nullopt,
                          std::optional<bool> Bold = std::nullopt,
                          std::optional<bool> Italic = std::nullopt,
                          std::optional<int> BorderColor = std::nullopt);

    // Makes the class known by name ("kestrel.text.KsTextFormat").
    static void registerClass();

    // 0 (transparent) when not given.
    int borderColor = 0;

    // Font and size stay unset: the span keeps the whole text's. Read-only by name.
    platform::Ref<platform::TextFormat> format;

    const platform::Ref<platform::TextFormat>& get_format() const { return format; }
};

}  // namespace kestrel
