#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/runtime/Object.h"

namespace platform {

// Character and paragraph formatting of a TextField. Every field may be unset (empty optional):
// applying a format to text changes only the properties that are set, and a format read back
// from a span of text has a property set only when the whole span agrees on it.
class TextFormat : public Object {
public:
    TextFormat() = default;
    TextFormat(std::optional<std::string> font, std::optional<double> size = {},
               std::optional<int> color = {}, std::optional<bool> bold = {},
               std::optional<bool> italic = {}, std::optional<bool> underline = {},
               std::optional<std::string> url = {}, std::optional<std::string> target = {},
               std::optional<std::string> align = {}, std::optional<double> leftMargin = {},
               std::optional<double> rightMargin = {}, std::optional<double> indent = {},
               std::optional<double> leading = {});

    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<int> color;  // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<std::string> align;  // a TextFormatAlign value
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;
    std::optional<double> blockIndent;
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    std::optional<bool> kerning;

    // Copies every property that `other` sets, leaving the others as they are.
    void overlay(const TextFormat& other);
    // Unsets every property whose value differs from `other`'s.
    void keepCommon(const TextFormat& other);
    // A format with every property set: the values of this one, the fallbacks elsewhere.
    static TextFormat completed(const TextFormat& format);

    bool operator==(const TextFormat& other) const;
    // Alike for formats that compare equal; keyed per process (KeyedHash), since the values
    // come from outside (text-field HTML).
    std::size_t hash() const;

    std::string toString() const override;

    // Makes the class known by name (properties read and written through the runtime).
    static void registerClass();
};

}  // namespace platform
