/*
 * Registers the engine's embedded fonts, draws the logo as filled polygons and turns an image
 * value into a bitmap or a cache key. resolveBitmapData and resolveKey test the same cases in the
 * same order (a bitmap, then a class, then a string), so each kind of value has one source and one
 * key.
 */
#include "engine/system/KsAssets.h"

#include <utility>
#include <vector>

#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsAtlasFrames.h"
#include "engine/system/FontDebugger.h"
#include "engine/system/FontDefault.h"
#include "engine/system/GraphicVirtualInput.h"
#include "engine/system/VirtualInputData.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/text/Font.h"
#include "platform/media/Sound.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/system/Assets.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

// One filled shape of the logo: a fill color and its corner points in 0-to-100 coordinates.
struct LogoPiece {
    int color;
    std::vector<std::pair<double, double>> points;
};

}  // namespace

void KsAssets::init() {
    platform::Font::registerFont(platform::make<FontDefault>());
    platform::Font::registerFont(platform::make<FontDebugger>());
}

void KsAssets::drawLogo(platform::Graphics& graphics) {
    static const LogoPiece pieces[] = {
        {0x00B922,
         {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}}},
        {0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}}},
        {0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}}},
        {0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}}},
        {0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}}},
    };
    for (const LogoPiece& piece : pieces) {
        graphics.beginFill(piece.color, 1);
        graphics.moveTo(piece.points.front().first, piece.points.front().second);
        for (std::size_t i = 1; i < piece.points.size(); ++i)
            graphics.lineTo(piece.points[i].first, piece.points[i].second);
        // Returns to the first point, so each outline is closed before its fill ends.
        graphics.lineTo(piece.points.front().first, piece.points.front().second);
        graphics.endFill();
    }
}

Ref<platform::BitmapData> KsAssets::getBitmapData(const std::string& id) {
    return platform::Assets::getBitmapData(id, false);
}

Ref<platform::BitmapData> KsAssets::getBitmapFromClass(const platform::ClassInfo* source) {
    if (!source) return nullptr;
    // Builds the class with a width and height of 0, so an embedded bitmap class takes its size
    // from its decoded image; an instance that is not a BitmapData gives null.
    return source->createInstance({Dynamic(0), Dynamic(0)}).as<platform::BitmapData>();
}

Ref<platform::BitmapData> KsAssets::resolveBitmapData(const Dynamic& graphic) {
    // A bitmap is used as it is, a class is instantiated and a string is an asset identifier;
    // anything else gives null.
    if (auto bitmap = graphic.as<platform::BitmapData>()) return bitmap;
    if (graphic.isClass()) return getBitmapFromClass(graphic.classInfo());
    if (graphic.isString()) return getBitmapData(graphic.asString());
    return nullptr;
}

Dynamic KsAssets::resolveKey(const Dynamic& graphic, const Dynamic& key) {
    // An explicit key wins. Otherwise a bitmap has no key, a class is keyed by its registered name
    // and a string by itself; for example, GraphicLogo's class with no key gives
    // "kestrel.system.GraphicLogo".
    if (!key.isNull()) return key;
    if (graphic.as<platform::BitmapData>()) return nullptr;
    if (graphic.isClass()) return Dynamic(graphic.classInfo()->name());
    if (graphic.isString()) return graphic;
    return nullptr;
}

Ref<platform::Sound> KsAssets::getSound(const std::string& id) {
    return platform::Assets::getSound(id + ".ogg");
}

Ref<KsAtlasFrames> KsAssets::getVirtualInputFrames() {
    // The sheet is built through its class so that its bitmap comes from the embedded PNG, and the
    // layout text is parsed as sprite-sheet-packer data.
    Ref<KsGraphic> graphic = KsGraphic::fromClass(platform::ClassInfo::of<GraphicVirtualInput>());
    auto data = platform::make<VirtualInputData>();
    return KsAtlasFrames::fromSpriteSheetPacker(Dynamic(graphic), data->toString());
}

void KsAssets::registerClass() {
    using A = KsAssets;
    platform::ClassInfo::define<A>("kestrel.system.KsAssets")
        .staticField("FONT_DEFAULT", &A::FONT_DEFAULT)
        .staticField("FONT_DEBUGGER", &A::FONT_DEBUGGER)
        .staticMethod("init", &A::init)
        .staticMethod(
            "drawLogo",
            +[](const Ref<platform::Graphics>& graphics) {
                // The by-name entry takes a reference that may be null, and a null one draws
                // nothing.
                if (graphics) drawLogo(*graphics);
            })
        .staticMethod("getBitmapData", &A::getBitmapData)
        .staticMethod("getBitmapFromClass", &A::getBitmapFromClass)
        .staticMethod("resolveBitmapData", &A::resolveBitmapData)
        .staticMethod("resolveKey", &A::resolveKey, {Dynamic()})
        .staticMethod("getSound", &A::getSound)
        .staticMethod("getVirtualInputFrames", &A::getVirtualInputFrames);
}

}  // namespace kestrel
