/*
 * TextFormat holds text properties as optionals, where an empty one means "not set". The code here
 * merges formats (overlay takes the other's set properties), intersects them (keepCommon unsets
 * the ones that differ) and fills gaps with defaults (completed). It also compares, hashes and
 * prints formats and registers the class with the runtime. eachProperty names the sixteen
 * properties once, so all of these walk the same set in the same order.
 */
#include "platform/display/text/TextFormat.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <type_traits>

#include "platform/display/text/TextFormatAlign.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/KeyedHash.h"

namespace platform {

namespace {

// Applies `fn` to each pair of matching properties; keeps the property list in one place.
template <typename A, typename B, typename Fn>
void eachProperty(A& a, B& b, Fn fn) {
    // This order is the order hash() mixes properties in. A property added here joins overlay,
    // keepCommon, == and hash at once.
    fn(a.font, b.font);
    fn(a.size, b.size);
    fn(a.color, b.color);
    fn(a.bold, b.bold);
    fn(a.italic, b.italic);
    fn(a.underline, b.underline);
    fn(a.url, b.url);
    fn(a.target, b.target);
    fn(a.align, b.align);
    fn(a.leftMargin, b.leftMargin);
    fn(a.rightMargin, b.rightMargin);
    fn(a.indent, b.indent);
    fn(a.blockIndent, b.blockIndent);
    fn(a.leading, b.leading);
    fn(a.letterSpacing, b.letterSpacing);
    fn(a.kerning, b.kerning);
}

template <typename T>
void fill(std::optional<T>& field, T fallback) {
    // Only an unset field takes the fallback; a field already set, even to "" or 0, is kept.
    if (!field) field = std::move(fallback);
}

}  // namespace

// The constructor takes thirteen of the properties. blockIndent, letterSpacing and kerning start
// unset and are reached only as fields.
TextFormat::TextFormat(std::optional<std::string> font_, std::optional<double> size_,
                       std::optional<int> color_, std::optional<bool> bold_,
                       std::optional<bool> italic_, std::optional<bool> underline_,
                       std::optional<std::string> url_, std::optional<std::string> target_,
                       std::optional<std::string> align_, std::optional<double> leftMargin_,
                       std::optional<double> rightMargin_, std::optional<double> indent_,
                       std::optional<double> leading_)
    : font(std::move(font_)),
      size(size_),
      color(color_),
      bold(bold_),
      italic(italic_),
      underline(underline_),
      url(std::move(url_)),
      target(std::move(target_)),
      align(std::move(align_)),
      leftMargin(leftMargin_),
      rightMargin(rightMargin_),
      indent(indent_),
      leading(leading_) {}

void TextFormat::overlay(const TextFormat& other) {
    eachProperty(*this, other, [](auto& mine, const auto& theirs) {
        // For example, overlaying {size=20} onto {font=_sans, size=12} gives {font=_sans,
        // size=20}.
        if (theirs) mine = theirs;
    });
}

void TextFormat::keepCommon(const TextFormat& other) {
    eachProperty(*this, other, [](auto& mine, const auto& theirs) {
        // Two unset values compare equal and stay unset; a set value against an unset one differs
        // and is dropped. For example, {bold=true, size=12} kept with {bold=true, size=14} leaves
        // {bold=true}.
        if (mine != theirs) mine.reset();
    });
}

// Every property of the result is set, so it can serve as a complete format.
TextFormat TextFormat::completed(const TextFormat& format) {
    TextFormat f(format);
    fill<std::string>(f.font, "_sans");
    fill(f.size, 12.0);
    fill(f.color, 0);
    fill(f.bold, false);
    fill(f.italic, false);
    fill(f.underline, false);
    fill<std::string>(f.url, "");
    fill<std::string>(f.target, "");
    fill<std::string>(f.align, TextFormatAlign::LEFT);
    fill(f.leftMargin, 0.0);
    fill(f.rightMargin, 0.0);
    fill(f.indent, 0.0);
    fill(f.blockIndent, 0.0);
    fill(f.leading, 0.0);
    fill(f.letterSpacing, 0.0);
    fill(f.kerning, false);
    return f;
}

bool TextFormat::operator==(const TextFormat& other) const {
    bool same = true;
    eachProperty(*this, other,
                 [&same](const auto& mine, const auto& theirs) { same = same && mine == theirs; });
    return same;
}

std::size_t TextFormat::hash() const {
    std::size_t hash = 0;
    // Each property folds the running hash times 31 plus its value through KeyedHash::word.
    auto mixIn = [&hash](std::size_t value) { hash = KeyedHash::word(hash * 31 + value); };
    eachProperty(*this, *this, [&](const auto& property, const auto&) {
        using Value = typename std::decay_t<decltype(property)>::value_type;
        // An unset property mixes 0, so it hashes apart from set values of the other kinds below.
        if (!property) return mixIn(0);
        if constexpr (std::is_same_v<Value, std::string>) {
            mixIn(KeyedHash()(*property));
        } else if constexpr (std::is_same_v<Value, double>) {
            // 0 and -0 compare equal; a NaN equals nothing, so its hash does not matter.
            const double number = *property == 0 ? 0.0 : *property;
            std::uint64_t bits = 0;
            // The bit pattern is hashed, so equal non-zero numbers give equal hashes.
            std::memcpy(&bits, &number, sizeof bits);
            mixIn(bits);
        } else {
            // The +1 keeps a set value away from the unset 0: false mixes 1, true mixes 2, and
            // colour 0 mixes 1.
            mixIn(static_cast<std::size_t>(*property) + 1);
        }
    });
    return hash;
}

std::string TextFormat::toString() const {
    std::ostringstream out;
    // Only font, size and color are printed, and an unset one prints as null.
    out << "[TextFormat font=" << font.value_or("null") << " size=";
    if (size) out << *size;
    else out << "null";
    out << " color=";
    if (color) out << *color;
    else out << "null";
    out << "]";
    return out.str();
}

void TextFormat::registerClass() {
    using S = std::optional<std::string>;
    using D = std::optional<double>;
    using B = std::optional<bool>;
    // The constructor's type list must follow its parameter order. The fields expose all sixteen
    // properties.
    ClassInfo::define<TextFormat>("platform.display.TextFormat")
        .constructor<S, D, std::optional<int>, B, B, B, S, S, S, D, D, D, D>()
        .field("font", &TextFormat::font)
        .field("size", &TextFormat::size)
        .field("color", &TextFormat::color)
        .field("bold", &TextFormat::bold)
        .field("italic", &TextFormat::italic)
        .field("underline", &TextFormat::underline)
        .field("url", &TextFormat::url)
        .field("target", &TextFormat::target)
        .field("align", &TextFormat::align)
        .field("leftMargin", &TextFormat::leftMargin)
        .field("rightMargin", &TextFormat::rightMargin)
        .field("indent", &TextFormat::indent)
        .field("blockIndent", &TextFormat::blockIndent)
        .field("leading", &TextFormat::leading)
        .field("letterSpacing", &TextFormat::letterSpacing)
        .field("kerning", &TextFormat::kerning);
}

}  // namespace platform
