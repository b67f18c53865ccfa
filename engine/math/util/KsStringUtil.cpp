/*
 * Turns numbers, times, money amounts, byte counts, arrays, bitmaps and class names into display
 * text, and parses comma-separated number lists into vectors. Helpers in the anonymous namespaces
 * do the shared work: truncForgiving corrects decimal scaling, csvCell places separators, and
 * className prefers a registered runtime name over the demangled C++ name. registerClass at the
 * end wraps the typed functions so that by-name callers can pass Dynamic values, converting
 * arrays, null text and colour maps and supplying default arguments.
 */
#include "engine/math/util/KsStringUtil.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/math/KsEngineHooks.h"
#include "engine/math/KsMath.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Reflect.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

namespace {

// Truncation of a scaled amount that forgives the binary error of decimal fractions
// (1.15 x 100 is 114.99999999999999): a tiny tolerance is added before truncating.
double truncForgiving(double scaled) {
    // The tolerance grows with the magnitude, so large amounts, whose neighbouring doubles lie
    // further apart, are forgiven too; 114.99999999999999 plus about 1e-7 truncates to 115.
    double tolerance = 1e-7 + std::fabs(scaled) * 1e-14;
    return std::trunc(scaled + (scaled < 0 ? -tolerance : tolerance));
}

// Pads with a single zero: 5 gives "05", 12 stays "12".
std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// __cxa_demangle allocates with malloc, so a unique_ptr frees the result; on failure the status is
// nonzero and the raw mangled name is returned.
std::string demangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? std::string(name.get()) : std::string(type.name());
}

// A class value gives its own name and an instance its registered class; only an unregistered
// instance falls back to the C++ type. No object gives an empty name.
std::string className(const platform::Dynamic& value) {
    if (value.isClass()) return value.classInfo()->name();
    const platform::Ref<platform::Object>& object = value.object();
    if (!object) return "";
    const platform::Object& instance = *object;
    if (const platform::ClassInfo* cls = platform::ClassInfo::of(instance)) return cls->name();
    return demangledName(typeid(instance));
}

// C++ scope separators become dots, so "kestrel::KsPoint" becomes "kestrel.KsPoint"; with simple,
// only the part after the last dot, "KsPoint", remains.
std::string dottedClassName(const platform::Dynamic& value, bool simple) {
    std::string name = className(value);
    std::string dotted;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            dotted += '.';
            // Skips the second colon of the pair.
            ++i;
        } else {
            dotted += name[i];
        }
    }
    if (!simple) return dotted;
    std::size_t dot = dotted.rfind('.');
    return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

// Cells in a row are separated by ", " and rows by a newline; only the very first cell has no
// prefix.
std::string csvCell(std::size_t row, std::size_t column, int cell) {
    if (column > 0) return ", " + std::to_string(cell);
    if (row > 0) return "\n" + std::to_string(cell);
    return std::to_string(cell);
}

// Swaps 0 and 1 and leaves every other value unchanged.
int invertCell(int cell) { return cell == 0 ? 1 : (cell == 1 ? 0 : cell); }

}  // namespace

std::string KsStringUtil::floatToString(double value) { return platform::floatToString(value); }

std::string KsStringUtil::valueToString(const Value& value) { return value.toString(); }

std::string KsStringUtil::formatTicks(int startTicks, int endTicks) {
    // The absolute difference, so the argument order does not matter; 1000 and 3500 give 2.5
    // seconds.
    double ticks = std::fabs(static_cast<double>(endTicks) - static_cast<double>(startTicks));
    return floatToString(ticks / 1000) + "s";
}

// There is no hour field, so long times show large minute counts: 125.37 seconds gives "2:05",
// plus ".37" with showMS.
std::string KsStringUtil::formatTime(double seconds, bool showMS) {
    std::string text = std::to_string(platform::toInt(seconds / 60)) + ":";
    text += twoDigits(platform::toInt(seconds) % 60);
    if (showMS) {
        // The fraction is scaled by 100 and truncated, not rounded, so a fraction of .999 shows as
        // 99.
        double fraction = seconds - platform::toInt(seconds);
        text += "." + twoDigits(platform::toInt(truncForgiving(fraction * 100)));
    }
    return text;
}

// Null gives empty text; elements are joined by ", ", each through its own toString.
std::string KsStringUtil::formatArray(const std::vector<Value>* anyArray) {
    std::string text;
    if (!anyArray) return text;
    for (std::size_t i = 0; i < anyArray->size(); ++i) {
        if (i > 0) text += ", ";
        text += valueToString((*anyArray)[i]);
    }
    return text;
}

// Whole units and cents come from the magnitude, and cents are truncated, not rounded. In English
// style 1234567.5 gives "1,234,567.50", otherwise "1.234.567,50".
std::string KsStringUtil::formatMoney(double amount, bool showDecimal, bool englishStyle) {
    // Negative amounts are written as a minus sign before the amount's magnitude.
    std::string sign = amount < 0 ? "-" : "";
    double magnitude = std::fabs(amount);
    double whole = std::floor(magnitude);
    double cents = 0;
    if (showDecimal) {
        cents = truncForgiving(magnitude * 100) - whole * 100;
        // The forgiving truncation can reach 100 cents, as with 0.9999999999, so the excess is
        // carried into the whole part and that amount shows as 1.00.
        if (cents >= 100) {
            whole += 1;
            cents -= 100;
        }
    }
    std::string text;
    std::string separator;
    // Peels off three digits at a time from the right, prepending each group.
    for (double rest = whole; rest > 0;) {
        // The separator is set once the first group is placed, so it falls only between groups.
        if (!text.empty() && separator.empty()) separator = englishStyle ? "," : ".";
        double group = rest - std::floor(rest / 1000) * 1000;
        rest = std::floor(rest / 1000);
        std::string digits = std::to_string(static_cast<int>(group));
        // Only groups with more digits to their left are zero-padded: 1005 becomes "1,005", not
        // "1,5".
        if (rest > 0)
            digits = std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
        text = digits + separator + text;
    }
    if (showDecimal) text += (englishStyle ? "." : ",") + twoDigits(static_cast<int>(cents));
    return sign + text;
}

// Divides by 1024 until the value is below 1024 or the unit is PB, so larger values stay in PB;
// 1536 with precision 2 gives 1.5 followed by "kB", with no space.
std::string KsStringUtil::formatBytes(double bytes, int precision) {
    static const char* const units[] = {"Bytes", "kB", "MB", "GB", "TB", "PB"};
    constexpr int lastUnit = 5;
    int unit = 0;
    while (bytes >= 1024 && unit < lastUnit) {
        bytes /= 1024;
        ++unit;
    }
    return floatToString(KsMath::roundDecimal(bytes, precision)) + units[unit];
}

// Keeps only the ASCII digits 0 to 9; signs and points are dropped, so "-1.5" gives "15".
std::string KsStringUtil::filterDigits(const std::string& input) {
    std::string digits;
    for (char c : input) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

// Each style tag wraps the result built so far, so with bold and italic the text reads
// "<i><b><font ...>text</font></b></i>". The colour is written after '#', so it is given without
// one.
std::string KsStringUtil::htmlFormat(const std::string& text, int size, const std::string& color,
                                     bool bold, bool italic, bool underlined) {
    std::string prefix = "<font size='" + std::to_string(size) + "' color='#" + color + "'>";
    std::string suffix = "</font>";
    if (bold) {
        prefix = "<b>" + prefix;
        suffix += "</b>";
    }
    if (italic) {
        prefix = "<i>" + prefix;
        suffix += "</i>";
    }
    if (underlined) {
        prefix = "<u>" + prefix;
        suffix += "</u>";
    }
    return prefix + text + suffix;
}

std::string KsStringUtil::getDomain(const std::string& url) {
    std::size_t scheme = url.find("://");
    std::size_t start = scheme == std::string::npos ? 2 : scheme + 3;
    if (start > url.size()) start = url.size();
    std::size_t end = url.find('/', start);
    // Without a "/" after the host, the host runs to the end of the address.
    std::string host =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::size_t last = host.rfind('.');
    if (last != std::string::npos && last > 0) {
        std::size_t before = host.rfind('.', last - 1);
        if (before != std::string::npos) host = host.substr(before + 1);
    }
    host = host.substr(0, host.find(':'));
    return host.empty() ? "local" : host;
}

bool KsStringUtil::sameClassName(const platform::Dynamic& obj1, const platform::Dynamic& obj2,
                                 bool simple) {
    // Compares the dotted names; with simple, only their last parts, so same-named classes in
    // different packages match.
    return dottedClassName(obj1, simple) == dottedClassName(obj2, simple);
}

namespace {
// Splits on every comma and keeps empty pieces, so "1,,2" gives three numbers. Null or empty text
// gives no list at all.
template <typename T, typename Parse>
std::optional<std::vector<T>> splitNumbers(const std::optional<std::string>& data, Parse parse) {
    if (!data || data->empty()) return std::nullopt;
    std::vector<T> numbers;
    std::size_t from = 0;
    while (true) {
        std::size_t comma = data->find(',', from);
        numbers.push_back(parse(
            data->substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return numbers;
}

// The leading integer of a piece (after blanks, with a sign), 0 when there is none.
int parseIntPiece(const std::string& piece) {
    char* end = nullptr;
    long long value = std::strtoll(piece.c_str(), &end, 10);
    // strtoll skips leading blanks and stops at the first non-digit, so " 12px" gives 12 and "px"
    // gives 0.
    if (end == piece.c_str()) return 0;
    // Going through unsigned int keeps the low 32 bits, so values outside the int range wrap.
    return static_cast<int>(static_cast<unsigned int>(value));
}

// The leading number of a piece, NaN when there is none.
double parseFloatPiece(const std::string& piece) {
    char* end = nullptr;
    double value = std::strtod(piece.c_str(), &end);
    // An empty piece becomes NaN here but 0 in the integer parse.
    return end == piece.c_str() ? std::nan("") : value;
}
}  // namespace

std::optional<std::vector<int>> KsStringUtil::toIntArray(const std::optional<std::string>& data) {
    return splitNumbers<int>(data, parseIntPiece);
}

std::optional<std::vector<double>> KsStringUtil::toFloatArray(
    const std::optional<std::string>& data) {
    return splitNumbers<double>(data, parseFloatPiece);
}

// Reads cells row by row. Values that do not fill a whole row are left out, so 7 values at width 3
// give two rows.
std::string KsStringUtil::arrayToCSV(const std::vector<int>& data, int width, bool invert) {
    std::string csv;
    if (width <= 0) return csv;
    std::size_t columns = static_cast<std::size_t>(width);
    std::size_t rows = data.size() / columns;
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            int cell = data[row * columns + column];
            csv += csvCell(row, column, invert ? invertCell(cell) : cell);
        }
    }
    return csv;
}

// Each cell is a pixel's colour with alpha masked off. With a colour map, the cell is the colour's
// index in the map, or -1 when the colour is absent. Without one, black gives 1 and anything else
// 0, or the reverse with invert.
std::string KsStringUtil::pixelsToCSV(int width, int height, const PixelReader& getPixel,
                                      bool invert, int scale, std::vector<int>* colorMap) {
    // A scale of 2 or more reads each source pixel as a scale x scale block.
    if (scale < 2) scale = 1;
    if (colorMap) {
        // The caller's map is masked in place to 24 bits, so entries that carry alpha still match.
        for (int& colour : *colorMap) colour &= 0xFFFFFF;
    }
    std::string csv;
    // The output grows by scale in both directions, and negative sizes count as 0; at scale 2,
    // output columns 0 and 1 both read source pixel 0.
    std::size_t columns = static_cast<std::size_t>(std::max(0, width)) * scale;
    std::size_t rows = static_cast<std::size_t>(std::max(0, height)) * scale;
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            int pixel = getPixel(static_cast<int>(column / scale), static_cast<int>(row / scale)) &
                        0xFFFFFF;
            int cell;
            if (colorMap) {
                cell = -1;
                for (std::size_t i = 0; i < colorMap->size(); ++i) {
                    if ((*colorMap)[i] == pixel) {
                        cell = static_cast<int>(i);
                        break;
                    }
                }
            } else {
                cell = ((invert && pixel > 0) || (!invert && pixel == 0)) ? 1 : 0;
            }
            csv += csvCell(row, column, cell);
        }
    }
    return csv;
}

std::string KsStringUtil::bitmapToCSV(const platform::Ref<platform::BitmapData>& bitmap,
                                      bool invert, int scale, std::vector<int>* colorMap) {
    // A null bitmap gives empty text.
    if (!bitmap) return "";
    return pixelsToCSV(
        bitmap->get_width(), bitmap->get_height(),
        [&bitmap](int x, int y) { return bitmap->getPixel(x, y); }, invert, scale, colorMap);
}

std::string KsStringUtil::imageToCSV(const std::string& imageFile, bool invert, int scale,
                                     std::vector<int>* colorMap) {
    // The asset is loaded through the engine hooks; if the hook returns null, the result is empty
    // text.
    return bitmapToCSV(KsEngineHooks::readAssetBitmap(imageFile), invert, scale, colorMap);
}

std::string KsStringUtil::imageToCSV(const platform::ClassInfo* imageClass, bool invert, int scale,
                                     std::vector<int>* colorMap) {
    if (!imageClass) return "";
    // Creates an instance of the given class and reads the bitmap from its bitmapData field by
    // name.
    platform::Dynamic image(imageClass->createInstance());
    auto bitmap = platform::Reflect::field(image, "bitmapData").as<platform::BitmapData>();
    return bitmapToCSV(bitmap, invert, scale, colorMap);
}

// Numbers are rounded to the engine's debug precision, and each pair is put back as soon as it is
// written. At precision 2, the pairs x=1.234 and name=a give "(x: 1.23 | name: a)".
std::string KsStringUtil::getDebugString(const PairList& labelValuePairs) {
    if (labelValuePairs.empty()) return "()";
    int precision = KsEngineHooks::readDebugPrecision();
    std::string text = "(";
    for (const auto& pair : labelValuePairs) {
        text += pair->label + ": ";
        const Value& value = pair->value;
        text += (value.isNumber() ? floatToString(KsMath::roundDecimal(value.toFloat(), precision))
                                  : value.toString()) +
                " | ";
        pair->put();
    }
    // Removes the final "| ", leaving a trailing space that the trim below strips.
    text.resize(text.size() - 2);
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    return text + ")";
}

}  // namespace kestrel

namespace kestrel {

namespace {
platform::Dynamic numberList(const std::optional<std::vector<int>>& numbers) {
    // An absent list becomes a null Dynamic, so by-name callers get null rather than an empty
    // array.
    if (!numbers) return {};
    return platform::Dynamic::array(
        std::vector<platform::Dynamic>(numbers->begin(), numbers->end()));
}
platform::Dynamic numberList(const std::optional<std::vector<double>>& numbers) {
    if (!numbers) return {};
    return platform::Dynamic::array(
        std::vector<platform::Dynamic>(numbers->begin(), numbers->end()));
}
std::optional<std::string> optionalText(const platform::Dynamic& text) {
    // Null stays absent, so the parse returns no list instead of parsing some text form of null.
    if (text.isNull()) return std::nullopt;
    return text.toString();
}
// Copies a runtime colour list into storage owned by the caller, which must outlive the CSV call;
// anything that is not an array means no colour map.
std::vector<int>* colorMapOf(const platform::Dynamic& colorMap, std::vector<int>& storage) {
    if (!colorMap.isArray()) return nullptr;
    for (int i = 0; i < colorMap.length(); ++i) storage.push_back(colorMap.at(i).toInt());
    return &storage;
}
}  // namespace

void KsStringUtil::registerClass() {
    using platform::Dynamic;
    // Values listed after a method fill its trailing parameters when omitted: formatMoney defaults
    // to decimals and English style, formatBytes to precision 2, htmlFormat to size 12 and no
    // styles.
    platform::ClassInfo::define<KsStringUtil>("kestrel.util.KsStringUtil")
        .staticMethod("formatTicks", &KsStringUtil::formatTicks)
        .staticMethod("formatTime", &KsStringUtil::formatTime, {Dynamic(false)})
        .staticMethod(
            "formatArray",
            +[](Dynamic anyArray) {
                // A non-array gives empty text, as a null array does in formatArray.
                if (!anyArray.isArray()) return std::string();
                std::vector<Dynamic> items;
                for (int i = 0; i < anyArray.length(); ++i) items.push_back(anyArray.at(i));
                return formatArray(&items);
            })
        .staticMethod("formatMoney", &KsStringUtil::formatMoney, {Dynamic(true), Dynamic(true)})
        .staticMethod("formatBytes", &KsStringUtil::formatBytes, {Dynamic(2)})
        .staticMethod("filterDigits", &KsStringUtil::filterDigits)
        .staticMethod(
            "htmlFormat", &KsStringUtil::htmlFormat,
            {Dynamic(12), Dynamic("FFFFFF"), Dynamic(false), Dynamic(false), Dynamic(false)})
        .staticMethod("getDomain", &KsStringUtil::getDomain)
        .staticMethod("sameClassName", &KsStringUtil::sameClassName, {Dynamic(true)})
        .staticMethod(
            "toIntArray", +[](Dynamic data) { return numberList(toIntArray(optionalText(data))); })
        .staticMethod(
            "toFloatArray",
            +[](Dynamic data) { return numberList(toFloatArray(optionalText(data))); })
        .staticMethod("arrayToCSV", &KsStringUtil::arrayToCSV, {Dynamic(false)})
        .staticMethod("bitmapToCSV",
                      +[](platform::Ref<platform::BitmapData> bitmap, bool invert, int scale,
                          Dynamic colorMap) {
                          std::vector<int> storage;
                          return bitmapToCSV(bitmap, invert, scale, colorMapOf(colorMap, storage));
                      },
                      {Dynamic(false), Dynamic(1), Dynamic()})
        .staticMethod("imageToCSV",
                      +[](Dynamic imageFile, bool invert, int scale, Dynamic colorMap) {
                          std::vector<int> storage;
                          std::vector<int>* map = colorMapOf(colorMap, storage);
                          // A class value selects the embedded-image path; anything else is read
                          // as an asset file name.
                          if (imageFile.isClass())
                              return imageToCSV(imageFile.classInfo(), invert, scale, map);
                          return imageToCSV(imageFile.toString(), invert, scale, map);
                      },
                      {Dynamic(false), Dynamic(1), Dynamic()})
        .staticMethod("getDebugString", &KsStringUtil::getDebugString)
        .noFactory();
}

}  // namespace kestrel
