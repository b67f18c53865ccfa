/*
 * Registers KsColor's by-name face with the runtime as "kestrel.util._KsColor.KsColor_Impl_". It
 * exposes the named colour constants, a lookup table, the static constructors and comparisons, and
 * every per-colour operation as a static method. Each per-colour operation takes the colour first,
 * by value, and works on that copy. Setters therefore hand back the changed copy, and the caller's
 * colour stays as it was. The `Dynamic` lists after a binding hold values for trailing parameters
 * a caller leaves out.
 */
#include "engine/graphics/util/KsColor_Impl_.h"

#include "engine/graphics/util/ColorHarmony.h"
#include "engine/graphics/util/ColorTriad.h"
#include "engine/graphics/util/KsColor.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

namespace {

using platform::Dynamic;

// An optional colour by name: null is absent.
std::optional<KsColor> optionalColor(const Dynamic& value) {
    // A null value becomes an absent colour, so `equal` and `notEqual` compare absence instead of
    // reading null as a number.
    if (value.isNull()) return std::nullopt;
    // Any non-null value is read as a packed integer colour.
    return KsColor(value.toInt());
}

}  // namespace

// Needs KsColor's statics to exist before it runs, because the constants are registered by
// address.
void KsColor_Impl_::registerClass() {
    using K = KsColor;
    // One binding a line: the formatter would split each `+[]` lambda away from its name.
    // clang-format off
    auto builder =
        platform::ClassInfo::define<KsColor_Impl_>("kestrel.util._KsColor.KsColor_Impl_");
    // The class has a deleted constructor, so the runtime is given no way to create instances of
    // it.
    builder.noFactory();
    // Each entry pairs a script name with the address of KsColor's own static int, so the
    // registered field refers to that static and is not a snapshot of it.
    const std::pair<const char*, const int*> constants[] = {
        {"TRANSPARENT", &K::TRANSPARENT}, {"WHITE", &K::WHITE},   {"GRAY", &K::GRAY},
        {"BLACK", &K::BLACK},             {"GREEN", &K::GREEN},   {"LIME", &K::LIME},
        {"YELLOW", &K::YELLOW},           {"ORANGE", &K::ORANGE}, {"RED", &K::RED},
        {"PURPLE", &K::PURPLE},           {"BLUE", &K::BLUE},     {"BROWN", &K::BROWN},
        {"PINK", &K::PINK},               {"MAGENTA", &K::MAGENTA}, {"CYAN", &K::CYAN}};
    // Registers one static field per entry, in table order.
    for (const auto& [name, value] : constants) builder.staticField(name, value);

    // The lambda copies the lookup into a new anonymous object on every run, with one field per
    // name. Changing that object does not change `K::colorLookup()`.
    builder.staticProperty("colorLookup", +[] {
        std::vector<std::pair<std::string, Dynamic>> fields;
        for (const auto& [name, value] : K::colorLookup())
            fields.emplace_back(name, Dynamic(value));
        return Dynamic::anon(std::move(fields));
    });
    // `fromInt` has no defaults and so needs its argument. The one-value lists on the constructors
    // below cover only their last parameter.
    builder.staticMethod("fromInt", &K::fromInt)
        .staticMethod("fromRGB", &K::fromRGB, {Dynamic(255)})
        .staticMethod("fromRGBFloat", &K::fromRGBFloat, {Dynamic(1.0)})
        .staticMethod("fromCMYK", &K::fromCMYK, {Dynamic(1.0)})
        .staticMethod("fromHSB", &K::fromHSB, {Dynamic(1.0)})
        .staticMethod("fromHSL", &K::fromHSL, {Dynamic(1.0)})
        .staticMethod("fromString", +[](const std::string& text) -> Dynamic {
            // `fromString` yields an optional colour. Text it cannot read comes back as a null
            // `Dynamic`, not as colour 0.
            auto color = K::fromString(text);
            return color ? Dynamic(color->value) : Dynamic();
        })
        .staticMethod("_new", &K::_new, {Dynamic(0)})
        .staticMethod("getHSBColorWheel", &K::getHSBColorWheel, {Dynamic(255)})
        .staticMethod("interpolate", &K::interpolate, {Dynamic(0.5)})
        .staticMethod("gradient", &K::gradient, {Dynamic()})
        .staticMethod("multiply", &K::multiply)
        .staticMethod("add", &K::add)
        .staticMethod("subtract", &K::subtract)
        .staticMethod("equal", +[](Dynamic lhs, Dynamic rhs) {
            // Both sides go through `optionalColor`, so two nulls compare as two absent colours.
            return K::equal(optionalColor(lhs), optionalColor(rhs));
        })
        .staticMethod("notEqual", +[](Dynamic lhs, Dynamic rhs) {
            // Built the same way as `equal`, with null read as absent on either side.
            return K::notEqual(optionalColor(lhs), optionalColor(rhs));
        });

    // Operations on a colour take the colour first.
    builder.staticMethod("boundChannel", +[](K, int value) { return K::boundChannel(value); })
        .staticMethod("getComplementHarmony", +[](K c) { return c.getComplementHarmony(); })
        .staticMethod("getAnalogousHarmony", +[](K c, int t) { return c.getAnalogousHarmony(t); },
                      {Dynamic(30)})
        .staticMethod("getSplitComplementHarmony",
                      +[](K c, int t) { return c.getSplitComplementHarmony(t); }, {Dynamic(30)})
        .staticMethod("getTriadicHarmony", +[](K c) { return c.getTriadicHarmony(); })
        .staticMethod("to24Bit", +[](K c) { return c.to24Bit(); })
        .staticMethod("toHexString",
                      +[](K c, bool alpha, bool prefix) { return c.toHexString(alpha, prefix); },
                      {Dynamic(true), Dynamic(true)})
        .staticMethod("toWebString", +[](K c) { return c.toWebString(); })
        .staticMethod("getColorInfo", +[](K c) { return c.getColorInfo(); })
        .staticMethod("getDarkened", +[](K c, double f) { return c.getDarkened(f); },
                      {Dynamic(0.2)})
        .staticMethod("getLightened", +[](K c, double f) { return c.getLightened(f); },
                      {Dynamic(0.2)})
        .staticMethod("getInverted", +[](K c) { return c.getInverted(); })
        .staticMethod("maxColor", +[](K c) { return c.maxColor(); })
        .staticMethod("minColor", +[](K c) { return c.minColor(); })
        .staticMethod("setRGB",
                      +[](K c, int r, int g, int b, int a) { return c.setRGB(r, g, b, a); },
                      {Dynamic(255)})
        .staticMethod("setRGBFloat", +[](K c, double r, double g, double b, double a) {
            // `c` is a copy, so the result is whatever `setRGBFloat` returns for that copy. The
            // default list fills only the last parameter.
            return c.setRGBFloat(r, g, b, a);
        }, {Dynamic(1.0)})
        .staticMethod("setCMYK", +[](K c, double cy, double m, double y, double k, double a) {
            return c.setCMYK(cy, m, y, k, a);
        }, {Dynamic(1.0)})
        .staticMethod("setHSB", +[](K c, double h, double s, double b, double a) {
            // No default list is given, so by-name callers must pass all four values, alpha
            // included, unlike `setRGB` and `setRGBFloat`.
            return c.setHSB(h, s, b, a);
        })
        .staticMethod("setHSL", +[](K c, double h, double s, double l, double a) {
            return c.setHSL(h, s, l, a);
        })
        .staticMethod("setHSChromaMatch", +[](K c, double h, double ch, double m, double a) {
            // As with `setHSB`, every argument is required.
            return c.setHSChromaMatch(h, ch, m, a);
        });

    // Channel and colour-model accessors, in their get_/set_ forms.
    builder.staticMethod("get_red", +[](K c) { return c.get_red(); })
        .staticMethod("get_green", +[](K c) { return c.get_green(); })
        .staticMethod("get_blue", +[](K c) { return c.get_blue(); })
        .staticMethod("get_alpha", +[](K c) { return c.get_alpha(); })
        .staticMethod("get_redFloat", +[](K c) { return c.get_redFloat(); })
        .staticMethod("get_greenFloat", +[](K c) { return c.get_greenFloat(); })
        .staticMethod("get_blueFloat", +[](K c) { return c.get_blueFloat(); })
        .staticMethod("get_alphaFloat", +[](K c) { return c.get_alphaFloat(); })
        .staticMethod("get_cyan", +[](K c) { return c.get_cyan(); })
        .staticMethod("get_magenta", +[](K c) { return c.get_magenta(); })
        .staticMethod("get_yellow", +[](K c) { return c.get_yellow(); })
        .staticMethod("get_black", +[](K c) { return c.get_black(); })
        .staticMethod("get_hue", +[](K c) { return c.get_hue(); })
        .staticMethod("get_saturation", +[](K c) { return c.get_saturation(); })
        .staticMethod("get_brightness", +[](K c) { return c.get_brightness(); })
        .staticMethod("get_lightness", +[](K c) { return c.get_lightness(); })
        .staticMethod("set_red", +[](K c, int v) { c.set_red(v); return c; })
        .staticMethod("set_green", +[](K c, int v) { c.set_green(v); return c; })
        .staticMethod("set_blue", +[](K c, int v) { c.set_blue(v); return c; })
        .staticMethod("set_alpha", +[](K c, int v) { c.set_alpha(v); return c; })
        .staticMethod("set_redFloat", +[](K c, double v) { c.set_redFloat(v); return c; })
        .staticMethod("set_greenFloat", +[](K c, double v) { c.set_greenFloat(v); return c; })
        .staticMethod("set_blueFloat", +[](K c, double v) { c.set_blueFloat(v); return c; })
        .staticMethod("set_alphaFloat", +[](K c, double v) { c.set_alphaFloat(v); return c; })
        .staticMethod("set_cyan", +[](K c, double v) { c.set_cyan(v); return c; })
        .staticMethod("set_magenta", +[](K c, double v) { c.set_magenta(v); return c; })
        .staticMethod("set_yellow", +[](K c, double v) { c.set_yellow(v); return c; })
        .staticMethod("set_black", +[](K c, double v) { c.set_black(v); return c; })
        .staticMethod("set_hue", +[](K c, double v) { c.set_hue(v); return c; })
        .staticMethod("set_saturation", +[](K c, double v) { c.set_saturation(v); return c; })
        .staticMethod("set_brightness", +[](K c, double v) { c.set_brightness(v); return c; })
        .staticMethod("set_lightness", +[](K c, double v) { c.set_lightness(v); return c; });
    // clang-format on
}

}  // namespace kestrel
