#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Callback.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Regex;
}

namespace kestrel {

class ColorHarmony;
class ColorTriad;

// The engine's colour: a 32-bit ARGB value held in a plain signed int (alpha in bits 24-31, then
// red, green, blue). It converts to and from int implicitly and is copied by value; channel
// access is shifts and masks. Opaque colours are negative ints (WHITE is -1).
class KsColor {
public:
    static constexpr int TRANSPARENT = 0x00000000;
    static constexpr int WHITE = static_cast<int>(0xFFFFFFFFu);
    static constexpr int GRAY = static_cast<int>(0xFF808080u);
    static constexpr int BLACK = static_cast<int>(0xFF000000u);
    static constexpr int GREEN = static_cast<int>(0xFF008000u);
    static constexpr int LIME = static_cast<int>(0xFF00FF00u);
    static constexpr int YELLOW = static_cast<int>(0xFFFFFF00u);
    static constexpr int ORANGE = static_cast<int>(0xFFFFA500u);
    static constexpr int RED = static_cast<int>(0xFFFF0000u);
    static constexpr int PURPLE = static_cast<int>(0xFF800080u);
    static constexpr int BLUE = static_cast<int>(0xFF0000FFu);
    static constexpr int BROWN = static_cast<int>(0xFF8B4513u);
    static constexpr int PINK = static_cast<int>(0xFFFFC0CBu);
    static constexpr int MAGENTA = static_cast<int>(0xFFFF00FFu);
    static constexpr int CYAN = static_cast<int>(0xFF00FFFFu);

    using Ease = platform::Callback<double(double)>;

    int value = 0;

    constexpr KsColor(int Value = 0) noexcept : value(Value) {}
    constexpr operator int() const noexcept { return value; }

    // The fifteen named colours by upper-case name, and the text pattern fromString accepts;
    // both built once (initClass) and kept for the run.
    static void initClass();
    static const std::unordered_map<std::string, int>& colorLookup();
    static platform::Regex& COLOR_REGEX();

    // --- construction
    static KsColor fromInt(int Value) { return KsColor(Value); }
    static KsColor fromRGB(int Red, int Green, int Blue, int Alpha = 255);
    static KsColor fromRGBFloat(double Red, double Green, double Blue, double Alpha = 1);
    static KsColor fromCMYK(double Cyan, double Magenta, double Yellow, double Black,
                            double Alpha = 1);
    static KsColor fromHSB(double Hue, double Saturation, double Brightness, double Alpha = 1);
    static KsColor fromHSL(double Hue, double Saturation, double Lightness, double Alpha = 1);
    // "0x"/"#" followed by six or eight hex digits, or a colour name; nothing otherwise.
    static std::optional<KsColor> fromString(const std::string& str);
    static KsColor _new(int Value = 0) { return KsColor(Value); }

    // --- static utilities
    static std::vector<KsColor> getHSBColorWheel(int Alpha = 255);
    static KsColor interpolate(KsColor Color1, KsColor Color2, double Factor = 0.5);
    static std::vector<KsColor> gradient(KsColor Color1, KsColor Color2, int Steps,
                                         const Ease& ease = nullptr);
    static KsColor multiply(KsColor lhs, KsColor rhs);
    static KsColor add(KsColor lhs, KsColor rhs);
    static KsColor subtract(KsColor lhs, KsColor rhs);
    static bool equal(std::optional<KsColor> lhs, std::optional<KsColor> rhs);
    static bool notEqual(std::optional<KsColor> lhs, std::optional<KsColor> rhs) {
        return !equal(lhs, rhs);
    }
    static int boundChannel(int Value) { return Value > 255 ? 255 : (Value < 0 ? 0 : Value); }

    // --- reading operations (the colour itself is not changed)
    KsColor getComplementHarmony() const;
    platform::Ref<ColorHarmony> getAnalogousHarmony(int Threshold = 30) const;
    platform::Ref<ColorHarmony> getSplitComplementHarmony(int Threshold = 30) const;
    platform::Ref<ColorTriad> getTriadicHarmony() const;
    KsColor to24Bit() const { return KsColor(value & 0xFFFFFF); }
    std::string toHexString(bool Alpha = true, bool Prefix = true) const;
    std::string toWebString() const;
    std::string getColorInfo() const;
    KsColor getDarkened(double Factor = 0.2) const;
    KsColor getLightened(double Factor = 0.2) const;
    KsColor getInverted() const;
    double maxColor() const;
    double minColor() const;

    // --- changing operations (each returns the changed colour)
    KsColor setRGB(int Red, int Green, int Blue, int Alpha = 255);
    KsColor setRGBFloat(double Red, double Green, double Blue, double Alpha = 1);
    KsColor setCMYK(double Cyan, double Magenta, double Yellow, double Black, double Alpha = 1);
    KsColor setHSB(double Hue, double Saturation, double Brightness, double Alpha);
    KsColor setHSL(double Hue, double Saturation, double Lightness, double Alpha);
    KsColor setHSChromaMatch(double Hue, double Chroma, double Match, double Alpha);

    // --- channel properties
    int get_red() const { return (value >> 16) & 0xFF; }
    int get_green() const { return (value >> 8) & 0xFF; }
    int get_blue() const { return value & 0xFF; }
    int get_alpha() const { return (value >> 24) & 0xFF; }
    int set_red(int Value);
    int set_green(int Value);
    int set_blue(int Value);
    int set_alpha(int Value);
    double get_redFloat() const { return get_red() / 255.0; }
    double get_greenFloat() const { return get_green() / 255.0; }
    double get_blueFloat() const { return get_blue() / 255.0; }
    double get_alphaFloat() const { return get_alpha() / 255.0; }
    double set_redFloat(double Value);
    double set_greenFloat(double Value);
    double set_blueFloat(double Value);
    double set_alphaFloat(double Value);

    // --- colour-model properties
    double get_cyan() const;
    double get_magenta() const;
    double get_yellow() const;
    double get_black() const;
    double get_hue() const;
    double get_saturation() const;
    double get_brightness() const;
    double get_lightness() const;
    double set_cyan(double Value);
    double set_magenta(double Value);
    double set_yellow(double Value);
    double set_black(double Value);
    double set_hue(double Value);
    double set_saturation(double Value);
    double set_brightness(double Value);
    double set_lightness(double Value);

private:
    // A fraction of one as a channel: round half up, then clamp.
    static int channelOf(double fraction);
    void setChannel(int shift, int channel);
};

}  // namespace kestrel

namespace platform {

// A colour reads by name as its Int and is written from any number.
template <>
struct Convert<kestrel::KsColor> {
    static Dynamic to(kestrel::KsColor c) { return Convert<int>::to(c.value); }
    static kestrel::KsColor from(const Dynamic& v) {
        return kestrel::KsColor(Convert<int>::from(v));
    }
};

}  // namespace platform
