/*
 * Wraps the platform tilesheet and records a copy of each added tile rectangle in `tileOrder` by
 * tile id. rebuildFromOld uses that list to add the same tiles, in the same order, to a sheet over
 * a new bitmap.
 */
#include "engine/graphics/tile/KsTilesheet.h"

#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

KsTilesheet::KsTilesheet(const Ref<platform::BitmapData>& bitmap) : platform::Tilesheet(bitmap) {}

int KsTilesheet::addTileRect(const platform::Rectangle& rectangle,
                             const platform::Point* centerPoint) {
    int id = platform::Tilesheet::addTileRect(rectangle, centerPoint);
    // A failed add (negative id) is returned without recording anything.
    if (id < 0) return id;
    // tileOrder grows to cover the id; slots for ids never recorded here stay null.
    if (id >= static_cast<int>(tileOrder.size())) tileOrder.resize(id + 1);
    tileOrder[id] = platform::make<platform::Rectangle>(rectangle.x, rectangle.y, rectangle.width,
                                                        rectangle.height);
    return id;
}

void KsTilesheet::destroy() { tileOrder.clear(); }

Ref<KsTilesheet> KsTilesheet::rebuildFromOld(const Ref<KsTilesheet>& old,
                                             const Ref<platform::BitmapData>& bitmap) {
    Ref<KsTilesheet> rebuilt = platform::make<KsTilesheet>(bitmap);
    for (const Ref<platform::Rectangle>& rect : old->tileOrder) {
        // A gap keeps its place with an empty tile, so later ids stay the same.
        platform::Rectangle tile = rect ? rect->clone() : platform::Rectangle();
        // Original centre points are not kept; each rebuilt tile is centred on itself.
        platform::Point center(0.5 * tile.width, 0.5 * tile.height);
        rebuilt->addTileRect(tile, &center);
    }
    // The old sheet is destroyed only after its tileOrder has been walked, since destroy clears
    // that list; nothing else of the old sheet is cleared.
    old->destroy();
    return rebuilt;
}

void KsTilesheet::registerClass() {
    platform::ClassInfo::define<KsTilesheet>("kestrel.graphics.tile.KsTilesheet")
        .field("tileOrder", &KsTilesheet::tileOrder)
        .staticField("_DRAWCALLS", &KsTilesheet::_DRAWCALLS)
        .method("addTileRect",
                [](KsTilesheet& sheet, const std::vector<platform::Dynamic>& args) {
                    // A script call without a rectangle gets -1 instead of an id; the centre is
                    // optional and passed as null when absent.
                    auto rect = args.size() > 0 ? args[0].as<platform::Rectangle>() : nullptr;
                    auto center = args.size() > 1 ? args[1].as<platform::Point>() : nullptr;
                    if (!rect) return platform::Dynamic(-1);
                    return platform::Dynamic(sheet.addTileRect(*rect, center.get()));
                })
        .method(
            "getTileCenter",
            [](KsTilesheet& sheet, const std::vector<platform::Dynamic>& args) {
                // A missing id argument is passed on as -1.
                int id = args.empty() ? -1 : args[0].toInt();
                return platform::Dynamic(platform::make<platform::Point>(sheet.getTileCenter(id)));
            })
        .method("getTileRect",
                [](KsTilesheet& sheet, const std::vector<platform::Dynamic>& args) {
                    int id = args.empty() ? -1 : args[0].toInt();
                    return platform::Dynamic(
                        platform::make<platform::Rectangle>(sheet.getTileRect(id)));
                })
        .method("destroy", &KsTilesheet::destroy)
        .staticMethod("rebuildFromOld", &KsTilesheet::rebuildFromOld)
        .constructor<Ref<platform::BitmapData>>();
}

}  // namespace kestrel
