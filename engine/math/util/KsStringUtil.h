#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/util/LabelValuePair.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// Static text helpers: time, tick, money and byte-size formats, list formats, HTML wrapping of log
// lines, host names, class-name comparison, number lists, the comma-separated tile grid text and
// the uniform debug string of the engine's value types.
class KsStringUtil : public platform::Object {
public:
    // Makes the static functions reachable by name; run once by the boot.
    static void registerClass();

    using Value = LabelValuePair::Value;
    using PairList = std::vector<platform::Ref<LabelValuePair>>;
    // Reads the 24-bit colour of the pixel at (x, y).
    using PixelReader = std::function<int(int x, int y)>;

    static std::string formatTicks(int startTicks, int endTicks);
    static std::string formatTime(double seconds, bool showMS = false);
    static std::string formatArray(const std::vector<Value>* anyArray);
    // The keys of a string-keyed map, joined by ", " (values are not shown).
    template <typename Map>
    static std::string formatStringMap(const Map& anyMap) {
        std::string text;
        for (const auto& entry : anyMap) {
            if (!text.empty()) text += ", ";
            text += entry.first;
        }
        return text;
    }
    static std::string formatMoney(double amount, bool showDecimal = true,
                                   bool englishStyle = true);
    static std::string formatBytes(double bytes, int precision = 2);
    static std::string filterDigits(const std::string& input);
    static std::string htmlFormat(const std::string& text, int size = 12,
                                  const std::string& color = "FFFFFF", bool bold = false,
                                  bool italic = false, bool underlined = false);
    static std::string getDomain(const std::string& url);
    // Each argument is an object or a class; registered classes go by their dotted name.
    static bool sameClassName(const platform::Dynamic& obj1, const platform::Dynamic& obj2,
                              bool simple = true);
    static std::optional<std::vector<int>> toIntArray(const std::optional<std::string>& data);
    static std::optional<std::vector<double>> toFloatArray(const std::optional<std::string>& data);
    static std::string arrayToCSV(const std::vector<int>& data, int width, bool invert = false);
    // Tile grid text from the pixels of a width x height image read through `getPixel`.
    static std::string pixelsToCSV(int width, int height, const PixelReader& getPixel,
                                   bool invert = false, int scale = 1,
                                   std::vector<int>* colorMap = nullptr);
    // Black pixels are solid (1) unless inverted; with a colour map, each cell is the index of
    // the pixel's colour in the map (-1 when absent).
    static std::string bitmapToCSV(const platform::Ref<platform::BitmapData>& bitmap,
                                   bool invert = false, int scale = 1,
                                   std::vector<int>* colorMap = nullptr);
    // bitmapToCSV of the image with this asset identifier.
    static std::string imageToCSV(const std::string& imageFile, bool invert = false, int scale = 1,
                                  std::vector<int>* colorMap = nullptr);
    // bitmapToCSV of the "bitmapData" of a new instance of a bitmap class.
    static std::string imageToCSV(const platform::ClassInfo* imageClass, bool invert = false,
                                  int scale = 1, std::vector<int>* colorMap = nullptr);
    // "(label: value | label: value)"; numbers are rounded to the debugger's precision and every
    // pair goes back to its pool.
    static std::string getDebugString(const PairList& labelValuePairs);

    // The standard text form of a value: Ints in decimal, Floats as "%.10g", true/false, null.
    static std::string valueToString(const Value& value);
    static std::string floatToString(double value);
};

}  // namespace kestrel
