/*
 * Reads atlas descriptions in five formats into the KsAtlasFrames collection of a graphic. Each
 * public from* method hands its own format reader to readAtlas. readAtlas resolves the graphic
 * through KsG.bitmap and returns the graphic's existing atlas collection if there is one.
 * Otherwise it loads the description text, taking an asset's text when the description names one,
 * and runs the reader inside a try block. Readers call addFrame once per region. Any exception
 * makes readAtlas trace it, unhook the partial collection from its graphic, destroy it and return
 * null.
 */
#include "engine/graphics/frames/KsAtlasFrames.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/KsG.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/runtime/Convert.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/AnonObject.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/NumberParse.h"
#include "platform/runtime/Trace.h"
#include "platform/runtime/Xml.h"
#include "platform/system/Assets.h"

namespace kestrel {

namespace {

using Reader = std::function<void(KsAtlasFrames&, const std::string&)>;

// Space and the characters 9 to 13 (tab, line feed, vertical tab, form feed, carriage return)
// count as blank.
bool isBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Cuts blanks from both ends. An all-blank text gives an empty string, because start runs up to
// end.
std::string trimmed(const std::string& text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && isBlank(text[start])) ++start;
    while (end > start && isBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

// Keeps empty parts: "a,,b" gives three parts, and an empty text gives one empty part. Callers
// therefore always get at least one element.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The standard integer parse; a text without a number counts as 0.
int intOf(std::string_view text) { return platform::NumberParse::parseInt(text).value_or(0); }

// The standard float parse; a text without a number counts as 0.
double floatOf(std::string_view text) {
    double value = platform::NumberParse::parseFloat(text);
    return std::isnan(value) ? 0.0 : value;
}

// A member of a JSON object; a missing member or a non-object reads as null.
platform::Dynamic member(const platform::Dynamic& object, std::string_view name) {
    platform::AnonObject* anon = object.anonObject();
    return anon != nullptr ? anon->get(name) : platform::Dynamic();
}

// A JSON object that the format requires; its absence ends the reading with an error.
platform::Dynamic requiredObject(const platform::Dynamic& entry, std::string_view name) {
    platform::Dynamic value = member(entry, name);
    if (value.anonObject() == nullptr)
        throw platform::Error("Atlas entry without the object \"" + std::string(name) + "\"");
    return value;
}

double number(const platform::Dynamic& object, std::string_view name) {
    return member(object, name).toFloat();
}

// An XML attribute the format requires; a missing one names the element and the attribute.
std::string requiredAttribute(const platform::Xml& element, std::string_view name) {
    if (!element.hasAttribute(name))
        throw platform::Error("Element \"" + element.name() + "\" has no attribute \"" +
                              std::string(name) + "\"");
    return element.attribute(name);
}

// The source size is the untrimmed picture; the offset places the stored pixels inside it.
void addFrame(KsAtlasFrames& atlas, double x, double y, double width, double height,
              double sourceWidth, double sourceHeight, double offsetX, double offsetY,
              const std::optional<std::string>& name, int angle) {
    auto rect = KsRect::get(x, y, width, height);
    auto frame = atlas.addAtlasFrame(rect, KsPoint::get(sourceWidth, sourceHeight),
                                     KsPoint::get(offsetX, offsetY), name, angle);
    // A refused region is not kept by any frame: its rectangle goes back to the pool.
    if (!frame) rect->put();
}

// Takes the atlas collection out of its graphic and destroys it, so that a failed reading
// leaves nothing behind.
void detach(const platform::Ref<KsAtlasFrames>& atlas, KsGraphic& graphic) {
    // Cleared only when this atlas is the graphic's atlasFrames, so a different collection stored
    // there is left alone.
    if (graphic.atlasFrames == atlas) graphic.atlasFrames = nullptr;
    auto& list = graphic.getFramesCollections(KsFrameCollectionType::ATLAS());
    // Erase-remove drops every reference to this collection from the graphic's ATLAS list.
    list.erase(std::remove(list.begin(), list.end(), platform::Ref<KsFramesCollection>(atlas)),
               list.end());
    // Destroyed only after it is unhooked, so the graphic holds no reference to it afterwards.
    atlas->destroy();
}

// The steps every reader shares: the graphic, an existing atlas, the description (or the text
// asset it names), then the format's own reading.
platform::Ref<KsAtlasFrames> readAtlas(const platform::Dynamic& source,
                                       const std::optional<std::string>& description,
                                       const Reader& reader) {
    // Without the bitmap front end, no source can be turned into a graphic.
    if (!KsG::bitmap) return nullptr;
    platform::Ref<KsGraphic> graphic = KsG::bitmap->add(source);
    // An identifier that names no image yields a graphic without pixels: nothing to cut.
    if (!graphic || !graphic->bitmap) return nullptr;
    // A graphic that already has an atlas keeps it. The new description is not read, even if it is
    // in another format.
    if (auto existing = KsAtlasFrames::findFrame(graphic)) return existing;
    // With no description there is nothing to read. An existing atlas has already been returned
    // above.
    if (!description) return nullptr;

    // The constructor already links the collection to the graphic's atlasFrames, which is why a
    // failure below must detach it.
    auto atlas = platform::make<KsAtlasFrames>(graphic.get());
    std::string text = *description;
    // A description that names an existing asset is replaced by that asset's text, or by an empty
    // text when none comes back. Any other string is taken as the description itself.
    if (platform::Assets::exists(text)) text = platform::Assets::getText(text).value_or("");
    try {
        reader(*atlas, text);
    } catch (const std::exception& error) {
        KS_TRACE(platform::Dynamic(std::string("Atlas description not read: ") + error.what()));
        detach(atlas, *graphic);
        return nullptr;
    }
    return atlas;
}

// Entries are copied out first. Each entry then needs sourceSize, spriteSourceSize and frame
// objects, and the first entry missing one aborts the whole atlas through readAtlas.
void readTexturePackerJson(KsAtlasFrames& atlas, const std::string& text) {
    platform::Dynamic root = platform::Json::parse(text);
    platform::Dynamic frames = member(root, "frames");
    // Only the array form is read; the hash form (an object keyed by name) is not.
    if (!frames.isArray()) throw platform::Error("Atlas \"frames\" is not an array");
    std::vector<platform::Dynamic> entries;
    for (int i = 0; i < frames.length(); ++i) entries.push_back(frames.at(i));
    for (const auto& entry : entries) {
        // Any "rotated" value whose toInt is nonzero counts as turned.
        bool rotated = member(entry, "rotated").toInt() != 0;
        platform::Dynamic nameValue = member(entry, "filename");
        std::optional<std::string> name;
        // A missing or null filename leaves the frame unnamed.
        if (!nameValue.isNull()) name = nameValue.toString();
        platform::Dynamic sourceSize = requiredObject(entry, "sourceSize");
        platform::Dynamic spriteSourceSize = requiredObject(entry, "spriteSourceSize");
        platform::Dynamic frame = requiredObject(entry, "frame");
        double x = number(frame, "x"), y = number(frame, "y");
        double w = number(frame, "w"), h = number(frame, "h");
        // A rotated region has its listed size swapped: w 20 and h 40 reach addFrame as width 40
        // and height 20, together with ANGLE_NEG_90.
        if (rotated) std::swap(w, h);
        addFrame(atlas, x, y, w, h, number(sourceSize, "w"), number(sourceSize, "h"),
                 number(spriteSourceSize, "x"), number(spriteSourceSize, "y"), name,
                 rotated ? KsFrameAngle::ANGLE_NEG_90 : KsFrameAngle::ANGLE_0);
    }
}

// After the header, each region is read as seven consecutive lines. They are the name, the rotate
// flag, the xy pair, the size pair, the source size pair, the offset pair, and a seventh line that
// is not read.
void readLibGdx(KsAtlasFrames& atlas, const std::string& text) {
    std::vector<std::string> lines = split(trimmed(text), '\n');
    // The page header: four lines, not read.
    lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(4, lines.size()));
    std::vector<int> size(2, 0);
    // Integer division drops a trailing partial group: 15 lines give 2 regions, and the last line
    // is ignored.
    const std::size_t regions = lines.size() / 7;
    for (std::size_t i = 0; i < regions; ++i) {
        const std::string* region = &lines[i * 7];
        const std::string& name = region[0];
        // Any line containing "true" counts as rotated.
        bool rotated = region[1].find("true") != std::string::npos;
        // The one size vector is reused for each pair, so each pair is copied out before the next
        // call overwrites it.
        KsAtlasFrames::getDimensions(region[2], size);
        int x = size[0], y = size[1];
        KsAtlasFrames::getDimensions(region[3], size);
        int w = size[0], h = size[1];
        KsAtlasFrames::getDimensions(region[4], size);
        int sourceWidth = size[0], sourceHeight = size[1];
        KsAtlasFrames::getDimensions(region[5], size);
        int offsetX = size[0], offsetY = size[1];
        if (rotated) std::swap(w, h);
        addFrame(atlas, x, y, w, h, sourceWidth, sourceHeight, offsetX, offsetY, name,
                 rotated ? KsFrameAngle::ANGLE_90 : KsFrameAngle::ANGLE_0);
    }
}

// Only SubTexture children of the root element are read. Name, x, y, width and height are
// required, and a missing one throws and aborts the atlas.
void readSparrow(KsAtlasFrames& atlas, const std::string& text) {
    platform::Xml root = platform::Xml::parse(text).firstElement();
    if (!root) throw platform::Error("Atlas description has no root element");
    for (const auto& element : root.elementsNamed("SubTexture")) {
        std::string name = requiredAttribute(element, "name");
        double x = floatOf(requiredAttribute(element, "x"));
        double y = floatOf(requiredAttribute(element, "y"));
        double width = floatOf(requiredAttribute(element, "width"));
        double height = floatOf(requiredAttribute(element, "height"));
        double sourceWidth = width, sourceHeight = height, offsetX = 0, offsetY = 0;
        // The presence of frameX alone marks a trimmed frame. From then on, frameY, frameWidth and
        // frameHeight are required as well.
        if (element.hasAttribute("frameX")) {
            // A trimmed frame: the stored pixels lie inside a larger picture.
            offsetX = -intOf(requiredAttribute(element, "frameX"));
            offsetY = -intOf(requiredAttribute(element, "frameY"));
            sourceWidth = intOf(requiredAttribute(element, "frameWidth"));
            sourceHeight = intOf(requiredAttribute(element, "frameHeight"));
        }
        addFrame(atlas, x, y, width, height, sourceWidth, sourceHeight, offsetX, offsetY, name,
                 KsFrameAngle::ANGLE_0);
    }
}

// Every child element of the root is a frame, whatever its name. Only n and r are checked for
// presence; x, y, w and h are read directly.
void readTexturePackerXml(KsAtlasFrames& atlas, const std::string& text) {
    platform::Xml root = platform::Xml::parse(text).firstElement();
    if (!root) throw platform::Error("Atlas description has no root element");
    for (const auto& element : root.elements()) {
        // Only r="y" marks a rotated frame. Its w and h are not swapped here, unlike in the JSON
        // reader.
        int angle = element.hasAttribute("r") && element.attribute("r") == "y"
                        ? KsFrameAngle::ANGLE_NEG_90
                        : KsFrameAngle::ANGLE_0;
        std::optional<std::string> name;
        if (element.hasAttribute("n")) name = element.attribute("n");
        int x = intOf(element.attribute("x")), y = intOf(element.attribute("y"));
        int w = intOf(element.attribute("w")), h = intOf(element.attribute("h"));
        // Untrimmed: the source size equals the region and the offset is zero.
        addFrame(atlas, x, y, w, h, w, h, 0, 0, name, angle);
    }
}

// Reads one frame per line in the form "name = x y w h".
void readSpriteSheetPacker(KsAtlasFrames& atlas, const std::string& text) {
    for (const auto& line : split(trimmed(text), '\n')) {
        std::vector<std::string> halves = split(line, '=');
        std::string name = trimmed(halves[0]);
        // A line without "=" gets an empty number list, so its frame is 0, 0, 0, 0. Each single
        // space starts a new part, and an empty part reads as 0.
        std::vector<std::string> numbers = split(halves.size() > 1 ? trimmed(halves[1]) : "", ' ');
        auto part = [&numbers](std::size_t i) {
            return i < numbers.size() ? intOf(numbers[i]) : 0;
        };
        int x = part(0), y = part(1), w = part(2), h = part(3);
        addFrame(atlas, x, y, w, h, w, h, 0, 0, name, KsFrameAngle::ANGLE_0);
    }
}

}  // namespace

// The collection sets itself as the graphic's atlasFrames at construction, before any frame is
// read. readAtlas relies on detach to undo this after a failed reading.
KsAtlasFrames::KsAtlasFrames(KsGraphic* parent)
    : KsFramesCollection(parent, KsFrameCollectionType::ATLAS()) {
    if (parent != nullptr) parent->atlasFrames = platform::Ref<KsFramesCollection>(this);
}

void KsAtlasFrames::registerClass() {
    using A = KsAtlasFrames;
    using platform::Dynamic;
    platform::ClassInfo::define<A>("kestrel.graphics.frames.KsAtlasFrames")
        .parent<KsFramesCollection>()
        .staticMethod("fromTexturePackerJson", &A::fromTexturePackerJson)
        .staticMethod("fromLibGdx", &A::fromLibGdx)
        .staticMethod(
            "getDimensions",
            +[](const std::string& line, std::vector<int> size) {
                // The script-facing wrapper takes the vector by value and grows it to at least two
                // entries before delegating.
                size.resize(std::max<std::size_t>(size.size(), 2));
                return getDimensions(line, size);
            })
        .staticMethod("fromSparrow", &A::fromSparrow)
        .staticMethod("fromTexturePackerXml", &A::fromTexturePackerXml)
        .staticMethod("fromSpriteSheetPacker", &A::fromSpriteSheetPacker)
        .staticMethod("findFrame", &A::findFrame)
        .constructor<KsGraphic*>();
}

platform::Ref<KsAtlasFrames> KsAtlasFrames::fromTexturePackerJson(
    const platform::Dynamic& Source, const std::optional<std::string>& Description) {
    return readAtlas(Source, Description, readTexturePackerJson);
}

platform::Ref<KsAtlasFrames> KsAtlasFrames::fromLibGdx(
    const platform::Dynamic& Source, const std::optional<std::string>& Description) {
    return readAtlas(Source, Description, readLibGdx);
}

// Examples: "xy:12,34" gives [12, 34], and "xy:5" has no comma, so it gives [5, 0].
std::vector<int>& KsAtlasFrames::getDimensions(const std::string& line, std::vector<int>& size) {
    if (size.size() < 2) size.resize(2, 0);
    std::size_t colon = line.find(':');
    std::size_t comma = line.find(',');
    // A line without ":" reads from its start; one without "," has no second number.
    std::size_t first = colon == std::string::npos ? 0 : colon + 1;
    std::string_view text(line);
    if (comma == std::string::npos) {
        size[0] = intOf(text.substr(std::min(first, text.size())));
        size[1] = 0;
        return size;
    }
    // A comma before the colon leaves size[0] at 0. In "a,b:c", first is 4 and comma is 1, so
    // size[1] reads "b:c".
    size[0] = first <= comma ? intOf(text.substr(first, comma - first)) : 0;
    size[1] = intOf(text.substr(comma + 1));
    return size;
}

platform::Ref<KsAtlasFrames> KsAtlasFrames::fromSparrow(
    const platform::Dynamic& Source, const std::optional<std::string>& Description) {
    return readAtlas(Source, Description, readSparrow);
}

platform::Ref<KsAtlasFrames> KsAtlasFrames::fromTexturePackerXml(
    const platform::Dynamic& Source, const std::optional<std::string>& Description) {
    return readAtlas(Source, Description, readTexturePackerXml);
}

platform::Ref<KsAtlasFrames> KsAtlasFrames::fromSpriteSheetPacker(
    const platform::Dynamic& Source, const std::optional<std::string>& Description) {
    return readAtlas(Source, Description, readSpriteSheetPacker);
}

platform::Ref<KsAtlasFrames> KsAtlasFrames::findFrame(const platform::Ref<KsGraphic>& graphic) {
    if (!graphic) return nullptr;
    // Only atlasFrames is consulted here; the graphic's ATLAS list is not searched.
    return graphic->atlasFrames.as<KsAtlasFrames>();
}

}  // namespace kestrel
