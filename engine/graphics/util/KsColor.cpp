/*
 * Implements KsColor's conversions between its packed ARGB int and the RGB, CMYK, HSB and HSL
 * models, plus parsing, text output, blending and harmony helpers. Every write ends in setChannel,
 * which replaces one byte of value with a clamped 0-255 channel, so float inputs are rounded to
 * 8-bit steps as soon as they are stored. Model getters recompute from the current channels on
 * each call. Model setters read the other components back and rebuild the whole colour through
 * setCMYK, setHSB or setHSL. The from* factories start from a zero colour and call the matching
 * set* method, which returns a copy of the changed colour.
 */
#include "engine/graphics/util/KsColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/graphics/util/ColorHarmony.h"
#include "engine/graphics/util/ColorTriad.h"
#include "engine/math/KsMath.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/NumberParse.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

namespace {

constexpr double COLOR_PI = 3.141592653589793;

// Writes the low byte of the channel as two upper-case hex digits; the buffer holds those two
// digits plus the terminating NUL, and red 255 gives "FF".
std::string hexByte(int channel) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", channel & 0xFF);
    return text;
}

// Space plus the control codes 9 to 13 (tab, line feed, vertical tab, form feed, carriage return).
bool isBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

std::string trimmed(const std::string& text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && isBlank(text[start])) ++start;
    while (end > start && isBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

std::string upperCase(std::string text) {
    // Each char is passed to toupper as unsigned char, since a negative char value is outside what
    // toupper accepts.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A number in the runtime's standard text form, as the colour info line shows it.
std::string numberText(double value) { return platform::Dynamic(value).toString(); }

}  // namespace

// Touching both accessors builds their function-local statics here, before any other caller needs
// them.
void KsColor::initClass() {
    colorLookup();
    COLOR_REGEX();
}

const std::unordered_map<std::string, int>& KsColor::colorLookup() {
    static const std::unordered_map<std::string, int> lookup = {{"TRANSPARENT", TRANSPARENT},
                                                                {"WHITE", WHITE},
                                                                {"GRAY", GRAY},
                                                                {"BLACK", BLACK},
                                                                {"GREEN", GREEN},
                                                                {"LIME", LIME},
                                                                {"YELLOW", YELLOW},
                                                                {"ORANGE", ORANGE},
                                                                {"RED", RED},
                                                                {"PURPLE", PURPLE},
                                                                {"BLUE", BLUE},
                                                                {"BROWN", BROWN},
                                                                {"PINK", PINK},
                                                                {"MAGENTA", MAGENTA},
                                                                {"CYAN", CYAN}};
    return lookup;
}

platform::Regex& KsColor::COLOR_REGEX() {
    // Group 2 captures the hex digits alone, three or four byte pairs (six or eight digits); the
    // "i" flag makes both the prefix and the digits case-insensitive.
    static platform::Regex regex("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
    return regex;
}

// --- construction

KsColor KsColor::fromRGB(int Red, int Green, int Blue, int Alpha) {
    return KsColor(0).setRGB(Red, Green, Blue, Alpha);
}

KsColor KsColor::fromRGBFloat(double Red, double Green, double Blue, double Alpha) {
    return KsColor(0).setRGBFloat(Red, Green, Blue, Alpha);
}

KsColor KsColor::fromCMYK(double Cyan, double Magenta, double Yellow, double Black, double Alpha) {
    return KsColor(0).setCMYK(Cyan, Magenta, Yellow, Black, Alpha);
}

KsColor KsColor::fromHSB(double Hue, double Saturation, double Brightness, double Alpha) {
    return KsColor(0).setHSB(Hue, Saturation, Brightness, Alpha);
}

KsColor KsColor::fromHSL(double Hue, double Saturation, double Lightness, double Alpha) {
    return KsColor(0).setHSL(Hue, Saturation, Lightness, Alpha);
}

std::optional<KsColor> KsColor::fromString(const std::string& str) {
    // Surrounding blanks are dropped first, so " #ff0000 " parses the same as "#FF0000".
    std::string text = trimmed(str);
    platform::Regex& regex = COLOR_REGEX();
    if (regex.match(text)) {
        std::string hex = "0x" + regex.matched(2);
        // A parse failure falls back to 0, the transparent colour.
        int parsed = platform::NumberParse::parseInt(hex).value_or(0);
        KsColor color(parsed);
        // Six digits carry no alpha: the colour is opaque.
        if (hex.size() == 8) color.set_alpha(255);
        return color;
    }
    std::string upper = upperCase(text);
    // Names are compared after upper-casing both sides, so "red", "Red" and "RED" all give RED;
    // anything else yields an empty optional.
    for (const auto& [key, value] : colorLookup()) {
        if (upperCase(key) == upper) return KsColor(value);
    }
    return std::nullopt;
}

// --- static utilities

std::vector<KsColor> KsColor::getHSBColorWheel(int Alpha) {
    std::vector<KsColor> wheel;
    wheel.reserve(360);
    // One colour for each whole degree from 0 to 359, at full saturation and brightness; Alpha is
    // then clamped by set_alpha.
    for (int hue = 0; hue < 360; ++hue) {
        KsColor color = fromHSB(hue, 1, 1);
        color.set_alpha(Alpha);
        wheel.push_back(color);
    }
    return wheel;
}

KsColor KsColor::interpolate(KsColor Color1, KsColor Color2, double Factor) {
    // Each channel moves Factor of the way from Color1 to Color2, and the result goes through
    // platform::toInt; from 0 to 200 at 0.25 a channel becomes 50. Alpha is blended the same way.
    auto mix = [Factor](int c1, int c2) { return platform::toInt((c2 - c1) * Factor + c1); };
    return fromRGB(
        mix(Color1.get_red(), Color2.get_red()), mix(Color1.get_green(), Color2.get_green()),
        mix(Color1.get_blue(), Color2.get_blue()), mix(Color1.get_alpha(), Color2.get_alpha()));
}

std::vector<KsColor> KsColor::gradient(KsColor Color1, KsColor Color2, int Steps,
                                       const Ease& ease) {
    std::vector<KsColor> output;
    if (Steps <= 0) return output;
    output.reserve(static_cast<std::size_t>(Steps));
    // With Steps 5, t runs 0, 0.25, 0.5, 0.75, 1, so both end colours are included; the optional
    // ease reshapes t before blending.
    for (int i = 0; i < Steps; ++i) {
        // A single step has no span to divide: it is the first colour.
        double t = Steps > 1 ? static_cast<double>(i) / (Steps - 1) : 0.0;
        if (ease) t = ease(t);
        output.push_back(interpolate(Color1, Color2, t));
    }
    return output;
}

KsColor KsColor::multiply(KsColor lhs, KsColor rhs) {
    // Channels are multiplied as fractions of one, so 128 times 255 stays about 128; the result is
    // always fully opaque.
    return fromRGBFloat(lhs.get_redFloat() * rhs.get_redFloat(),
                        lhs.get_greenFloat() * rhs.get_greenFloat(),
                        lhs.get_blueFloat() * rhs.get_blueFloat(), 1);
}

KsColor KsColor::add(KsColor lhs, KsColor rhs) {
    // Sums above 255 are clamped by the channel setters (200 + 100 gives 255), and the result is
    // opaque whatever the inputs' alpha.
    return fromRGB(lhs.get_red() + rhs.get_red(), lhs.get_green() + rhs.get_green(),
                   lhs.get_blue() + rhs.get_blue(), 255);
}

KsColor KsColor::subtract(KsColor lhs, KsColor rhs) {
    // Differences below zero clamp to 0 (50 - 100 gives 0); the result is opaque.
    return fromRGB(lhs.get_red() - rhs.get_red(), lhs.get_green() - rhs.get_green(),
                   lhs.get_blue() - rhs.get_blue(), 255);
}

bool KsColor::equal(std::optional<KsColor> lhs, std::optional<KsColor> rhs) {
    // Two empty optionals count as equal and one empty one as unequal; otherwise the full 32-bit
    // values, alpha included, are compared.
    if (!lhs || !rhs) return !lhs && !rhs;
    return lhs->value == rhs->value;
}

// --- harmonies

KsColor KsColor::getComplementHarmony() const {
    int hue = platform::toInt(get_hue());
    return fromHSB(KsMath::wrapValue(hue, 180, 350), get_saturation(), get_brightness(),
                   get_alphaFloat());
}

platform::Ref<ColorHarmony> KsColor::getAnalogousHarmony(int Threshold) const {
    int hue = platform::toInt(get_hue());
    double s = get_saturation(), v = get_brightness(), a = get_alphaFloat();
    // Both neighbours keep this colour's saturation, brightness and alpha; only the hue is shifted
    // by -Threshold and +Threshold through KsMath::wrapValue.
    KsColor warmer = fromHSB(KsMath::wrapValue(hue, -Threshold, 350), s, v, a);
    KsColor colder = fromHSB(KsMath::wrapValue(hue, Threshold, 350), s, v, a);
    return platform::make<ColorHarmony>(*this, warmer, colder);
}

platform::Ref<ColorHarmony> KsColor::getSplitComplementHarmony(int Threshold) const {
    // Same scheme as the analogous harmony, but the two neighbours are taken around the hue
    // shifted by 180 instead of around this colour's own hue.
    int oppositeHue = KsMath::wrapValue(platform::toInt(get_hue()), 180, 350);
    double s = get_saturation(), v = get_brightness(), a = get_alphaFloat();
    KsColor warmer = fromHSB(KsMath::wrapValue(oppositeHue, -Threshold, 350), s, v, a);
    KsColor colder = fromHSB(KsMath::wrapValue(oppositeHue, Threshold, 350), s, v, a);
    return platform::make<ColorHarmony>(*this, warmer, colder);
}

platform::Ref<ColorTriad> KsColor::getTriadicHarmony() const {
    int hue = platform::toInt(get_hue());
    double s = get_saturation(), v = get_brightness(), a = get_alphaFloat();
    KsColor color2 = fromHSB(KsMath::wrapValue(hue, 120, 359), s, v, a);
    // The third hue is read back from color2 after it has been stored as 8-bit channels, not
    // computed directly from this colour's hue.
    KsColor color3 =
        fromHSB(KsMath::wrapValue(platform::toInt(color2.get_hue()), 120, 359), s, v, a);
    return platform::make<ColorTriad>(*this, color2, color3);
}

// --- text forms

std::string KsColor::toHexString(bool Alpha, bool Prefix) const {
    // Byte order is alpha (when asked for), red, green, blue: opaque red gives "0xFFFF0000".
    return std::string(Prefix ? "0x" : "") + (Alpha ? hexByte(get_alpha()) : "") +
           hexByte(get_red()) + hexByte(get_green()) + hexByte(get_blue());
}

// Drops both alpha and the "0x" prefix: opaque red gives "#FF0000".
std::string KsColor::toWebString() const { return "#" + toHexString(false, false); }

std::string KsColor::getColorInfo() const {
    // Model values are rounded to two decimals and printed in the runtime's number format.
    auto rounded = [](double v) { return numberText(KsMath::roundDecimal(v, 2)); };
    return toHexString() + "\n" + "Alpha: " + std::to_string(get_alpha()) +
           " Red: " + std::to_string(get_red()) + " Green: " + std::to_string(get_green()) +
           " Blue: " + std::to_string(get_blue()) + "\n" + "Hue: " + rounded(get_hue()) +
           " Saturation: " + rounded(get_saturation()) +
           " Brightness: " + rounded(get_brightness()) + " Lightness: " + rounded(get_lightness());
}

// --- derived colours

KsColor KsColor::getDarkened(double Factor) const {
    // Factor is clamped to 0..1, and the new lightness is a fraction of the old: 0.5 with the
    // default 0.2 gives 0.4. The copy keeps this colour unchanged.
    Factor = std::clamp(Factor, 0.0, 1.0);
    KsColor output = *this;
    double lightness = get_lightness();
    return output.setHSL(get_hue(), get_saturation(), lightness * (1 - Factor), get_alphaFloat());
}

KsColor KsColor::getLightened(double Factor) const {
    Factor = std::clamp(Factor, 0.0, 1.0);
    KsColor output = *this;
    double lightness = get_lightness();
    // Moves lightness that fraction of the way toward 1: 0.5 with Factor 0.2 gives 0.6.
    return output.setHSL(get_hue(), get_saturation(), lightness + (1 - lightness) * Factor,
                         get_alphaFloat());
}

KsColor KsColor::getInverted() const {
    KsColor output = *this;
    // Each colour channel is mirrored within 0..255; alpha is kept as it is.
    return output.setRGB(255 - get_red(), 255 - get_green(), 255 - get_blue(), get_alpha());
}

double KsColor::maxColor() const {
    return std::max({get_redFloat(), get_greenFloat(), get_blueFloat()});
}

double KsColor::minColor() const {
    return std::min({get_redFloat(), get_greenFloat(), get_blueFloat()});
}

// --- changing operations

KsColor KsColor::setRGB(int Red, int Green, int Blue, int Alpha) {
    set_red(Red);
    set_green(Green);
    set_blue(Blue);
    set_alpha(Alpha);
    return *this;
}

KsColor KsColor::setRGBFloat(double Red, double Green, double Blue, double Alpha) {
    set_redFloat(Red);
    set_greenFloat(Green);
    set_blueFloat(Blue);
    set_alphaFloat(Alpha);
    return *this;
}

KsColor KsColor::setCMYK(double Cyan, double Magenta, double Yellow, double Black, double Alpha) {
    // Each channel is (1 - ink) scaled by (1 - Black): cyan 0, magenta 1, yellow 1, black 0.5
    // gives red 0.5, then 128 once stored.
    set_redFloat((1 - Cyan) * (1 - Black));
    set_greenFloat((1 - Magenta) * (1 - Black));
    set_blueFloat((1 - Yellow) * (1 - Black));
    set_alphaFloat(Alpha);
    return *this;
}

KsColor KsColor::setHSB(double Hue, double Saturation, double Brightness, double Alpha) {
    // Chroma is the spread between the highest and lowest channel, and match is the lowest
    // channel, so brightness equals the highest channel.
    double chroma = Saturation * Brightness;
    double match = Brightness - chroma;
    return setHSChromaMatch(Hue, chroma, match, Alpha);
}

KsColor KsColor::setHSL(double Hue, double Saturation, double Lightness, double Alpha) {
    // Chroma peaks at lightness 0.5 and falls to zero at 0 and 1; with lightness 0.5 and
    // saturation 1, chroma is 1 and match is 0.
    double chroma = (1 - std::fabs(2 * Lightness - 1)) * Saturation;
    double match = Lightness - chroma / 2;
    return setHSChromaMatch(Hue, chroma, match, Alpha);
}

KsColor KsColor::setHSChromaMatch(double Hue, double Chroma, double Match, double Alpha) {
    double h = std::fmod(Hue, 360.0) / 60.0;
    // The middle channel rises and falls across each 60-degree sector. At hue 200 with chroma 1
    // and match 0, h is about 3.33, mid about 0.67, and sector 3 gives red 0, green 170, blue 255.
    double mid = Chroma * (1 - std::fabs(std::fmod(h, 2.0) - 1)) + Match;
    double top = Chroma + Match;
    double r, g, b;
    switch (platform::toInt(h)) {
        case 0: r = top, g = mid, b = Match; break;
        case 1: r = mid, g = top, b = Match; break;
        case 2: r = Match, g = top, b = mid; break;
        case 3: r = Match, g = mid, b = top; break;
        case 4: r = mid, g = Match, b = top; break;
        case 5: r = top, g = Match, b = mid; break;
        // A hue whose remainder is -60 or less names no sector: nothing changes.
        default: return *this;
    }
    set_redFloat(r);
    set_greenFloat(g);
    set_blueFloat(b);
    set_alphaFloat(Alpha);
    return *this;
}

// --- channel properties

int KsColor::channelOf(double fraction) {
    // Fractions outside 0..1 clamp to 0 or 255; 0.5 gives floor(128.0) = 128.
    return boundChannel(platform::toInt(std::floor(fraction * 255 + 0.5)));
}

void KsColor::setChannel(int shift, int channel) {
    // The masking is done on unsigned bits so that shifting 0xFF into the alpha byte (shift 24)
    // cannot overflow a signed int.
    std::uint32_t bits = static_cast<std::uint32_t>(value) & ~(0xFFu << shift);
    bits |= static_cast<std::uint32_t>(boundChannel(channel)) << shift;
    value = static_cast<int>(bits);
}

int KsColor::set_red(int Value) {
    setChannel(16, Value);
    // Returns the argument as given, not the stored value: set_red(300) returns 300 while the
    // channel holds 255.
    return Value;
}

int KsColor::set_green(int Value) {
    setChannel(8, Value);
    return Value;
}

int KsColor::set_blue(int Value) {
    setChannel(0, Value);
    return Value;
}

int KsColor::set_alpha(int Value) {
    setChannel(24, Value);
    return Value;
}

double KsColor::set_redFloat(double Value) {
    setChannel(16, channelOf(Value));
    return Value;
}

double KsColor::set_greenFloat(double Value) {
    setChannel(8, channelOf(Value));
    return Value;
}

double KsColor::set_blueFloat(double Value) {
    setChannel(0, channelOf(Value));
    return Value;
}

double KsColor::set_alphaFloat(double Value) {
    setChannel(24, channelOf(Value));
    return Value;
}

// --- colour-model properties

double KsColor::get_cyan() const { return (1 - get_redFloat() - get_black()) / get_brightness(); }
double KsColor::get_magenta() const {
    return (1 - get_greenFloat() - get_black()) / get_brightness();
}
double KsColor::get_yellow() const {
    return (1 - get_blueFloat() - get_black()) / get_brightness();
}
double KsColor::get_black() const { return 1 - get_brightness(); }

double KsColor::get_hue() const {
    double r = get_redFloat(), g = get_greenFloat(), b = get_blueFloat();
    // The hue angle comes from atan2 over the channel differences: pure red gives 0, pure green
    // 120, and pure blue -120, which is shifted to 240.
    double angle = std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b);
    if (angle == 0) return 0;
    double hue = angle * 180 / COLOR_PI;
    return hue < 0 ? hue + 360 : hue;
}

// Spread of the channels relative to the highest; for any grey with non-zero brightness this is 0.
double KsColor::get_saturation() const { return (maxColor() - minColor()) / get_brightness(); }
double KsColor::get_brightness() const { return maxColor(); }
double KsColor::get_lightness() const { return (maxColor() + minColor()) / 2; }

double KsColor::set_cyan(double Value) {
    // The other three inks and alpha are read back from the current channels before the colour is
    // rebuilt, so each value passes through 8-bit rounding.
    setCMYK(Value, get_magenta(), get_yellow(), get_black(), get_alphaFloat());
    return Value;
}

double KsColor::set_magenta(double Value) {
    setCMYK(get_cyan(), Value, get_yellow(), get_black(), get_alphaFloat());
    return Value;
}

double KsColor::set_yellow(double Value) {
    setCMYK(get_cyan(), get_magenta(), Value, get_black(), get_alphaFloat());
    return Value;
}

double KsColor::set_black(double Value) {
    setCMYK(get_cyan(), get_magenta(), get_yellow(), Value, get_alphaFloat());
    return Value;
}

double KsColor::set_hue(double Value) {
    // Saturation and brightness are read from the current colour first; a grey with non-zero
    // brightness has saturation 0, so changing its hue leaves it grey.
    setHSB(Value, get_saturation(), get_brightness(), get_alphaFloat());
    return Value;
}

double KsColor::set_saturation(double Value) {
    setHSB(get_hue(), Value, get_brightness(), get_alphaFloat());
    return Value;
}

double KsColor::set_brightness(double Value) {
    setHSB(get_hue(), get_saturation(), Value, get_alphaFloat());
    return Value;
}

double KsColor::set_lightness(double Value) {
    // Lightness goes through setHSL while hue and saturation are the HSB-derived getters, so both
    // models are mixed in one rebuild.
    setHSL(get_hue(), get_saturation(), Value, get_alphaFloat());
    return Value;
}

}  // namespace kestrel
