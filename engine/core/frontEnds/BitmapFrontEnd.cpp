/*
 * Keeps the map from keys to cached KsGraphics and the rules for entering and leaving it. Graphics
 * enter through addGraphic under their own key, while create and add hand the source, unique flag
 * and key to KsGraphic's factory methods. Keys come from generateKey, getUniqueKey and
 * getKeyWithSpacings. Whole-cache walks (reload, context, dump, clear) go over a snapshot of the
 * keys and look each one up again, because removeByKey erases entries and destroys graphics
 * mid-walk. Removal also drops the bitmap under the same key from the platform asset cache.
 */
#include "engine/core/frontEnds/BitmapFrontEnd.h"

#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsImageFrame.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/system/Assets.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

// Numbers inside keys use the runtime's one value-to-text rule.
std::string text(double value) { return platform::Dynamic(value).toString(); }

// A graphic counts as reloadable when it remembers where it came from, an assets class or an asset
// key; the others are skipped by reload and dump.
bool canReload(const KsGraphic& graphic) {
    return graphic.assetsClass != nullptr || graphic.assetsKey.has_value();
}

}  // namespace

BitmapFrontEnd::BitmapFrontEnd() { clearCache(); }

std::vector<std::string> BitmapFrontEnd::snapshotKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_cache.size());
    for (const auto& entry : _cache) keys.push_back(entry.first);
    return keys;
}

// ---------------------------------------------------------------- whole-cache walks

void BitmapFrontEnd::onAssetsReload(const Ref<platform::Event>& /*event*/) {
    // Looking each key up again skips entries removed since the snapshot was taken.
    for (const std::string& key : snapshotKeys()) {
        const Ref<KsGraphic> graphic = get(key);
        if (graphic && canReload(*graphic)) graphic->onAssetsReload();
    }
}

// Only graphics marked isDumped are handed the new context.
void BitmapFrontEnd::onContext() {
    for (const std::string& key : snapshotKeys()) {
        const Ref<KsGraphic> graphic = get(key);
        if (graphic && graphic->isDumped) graphic->onContext();
    }
}

// dumpCache uses the same reloadable test as onAssetsReload, while undumpCache and onContext pick
// the graphics whose isDumped flag is set.
void BitmapFrontEnd::dumpCache() {
    for (const std::string& key : snapshotKeys()) {
        const Ref<KsGraphic> graphic = get(key);
        if (graphic && canReload(*graphic)) graphic->dump();
    }
}

void BitmapFrontEnd::undumpCache() {
    for (const std::string& key : snapshotKeys()) {
        const Ref<KsGraphic> graphic = get(key);
        if (graphic && graphic->isDumped) graphic->undump();
    }
}

// ---------------------------------------------------------------- look-ups and entries

bool BitmapFrontEnd::checkCache(const std::string& key) { return get(key) != nullptr; }

// A missing key gives null, which is also how checkCache answers no.
Ref<KsGraphic> BitmapFrontEnd::get(const std::string& key) {
    const auto found = _cache.find(key);
    return found == _cache.end() ? nullptr : found->second;
}

Ref<KsGraphic> BitmapFrontEnd::create(int width, int height, int color, bool unique,
                                      const std::optional<std::string>& key) {
    return KsGraphic::fromRectangle(width, height, color, unique, key);
}

// Sources are tried in order: a class, then a KsGraphic object, then a BitmapData object; anything
// else, an object of another type included, is turned into text and used as an asset key.
Ref<KsGraphic> BitmapFrontEnd::add(const platform::Dynamic& source, bool unique,
                                   const std::optional<std::string>& key) {
    if (source.isClass()) return KsGraphic::fromClass(source.classInfo(), unique, key);
    if (source.isObject()) {
        if (Ref<KsGraphic> graphic = source.object().as<KsGraphic>()) {
            return KsGraphic::fromGraphic(graphic, unique, key);
        }
        if (Ref<platform::BitmapData> bitmap = source.object().as<platform::BitmapData>()) {
            return KsGraphic::fromBitmapData(bitmap, unique, key);
        }
    }
    return KsGraphic::fromAssetKey(source.toString(), unique, key);
}

Ref<KsGraphic> BitmapFrontEnd::addGraphic(const Ref<KsGraphic>& graphic) {
    // emplace leaves an existing entry in place, so a second graphic with a taken key is returned
    // but not cached; a graphic without a key is never cached.
    if (graphic && graphic->key) _cache.emplace(*graphic->key, graphic);
    return graphic;
}

std::optional<std::string> BitmapFrontEnd::findKeyForBitmap(
    const Ref<platform::BitmapData>& bitmap) {
    // The map is sorted, so when several entries hold the bitmap the smallest key is returned.
    for (const auto& [key, graphic] : _cache) {
        if (graphic && graphic->bitmap == bitmap) return key;
    }
    return std::nullopt;
}

// The class's registered name serves as the key.
std::string BitmapFrontEnd::getKeyForClass(const platform::ClassInfo* cls) { return cls->name(); }

// ---------------------------------------------------------------- keys

std::string BitmapFrontEnd::generateKey(const std::optional<std::string>& systemKey,
                                        const std::optional<std::string>& userKey, bool unique) {
    // A user key beats the system key. Example: system key "hero", no user key: the result is
    // "hero" when unique is false; with unique set it is "hero" if that key is free, else "hero0",
    // "hero1" and so on. With no key at all the result always goes through getUniqueKey.
    std::optional<std::string> key = userKey ? userKey : systemKey;
    if (unique || !key) return getUniqueKey(key);
    return *key;
}

std::string BitmapFrontEnd::getUniqueKey(const std::optional<std::string>& baseKey) {
    // With no base the key is "pixels"; the bare base is tried first, then suffixes from 0 up, so
    // with "pixels" and "pixels0" cached the answer is "pixels1".
    const std::string base = baseKey.value_or("pixels");
    if (!checkCache(base)) return base;
    for (int i = 0;; ++i) {
        std::string candidate = base + std::to_string(i);
        if (!checkCache(candidate)) return candidate;
    }
}

std::string BitmapFrontEnd::getKeyWithSpacings(const std::string& baseKey,
                                               const Ref<KsPoint>& frameSize,
                                               const Ref<KsPoint>& frameSpacing,
                                               const Ref<KsRect>& region) {
    // The key reads base, then an optional _Region:x_y_width_height, then _FrameSize:x_y and
    // _Spacing:x_y, so one image cut two ways gets two entries. frameSize and frameSpacing are
    // read without a null check; only region may be null.
    std::string key = baseKey;
    if (region) {
        key += "_Region:" + text(region->x) + "_" + text(region->y) + "_" + text(region->width) +
               "_" + text(region->height);
    }
    key += "_FrameSize:" + text(frameSize->x) + "_" + text(frameSize->y);
    key += "_Spacing:" + text(frameSpacing->x) + "_" + text(frameSpacing->y);
    return key;
}

// ---------------------------------------------------------------- removal

void BitmapFrontEnd::remove(const Ref<KsGraphic>& graphic) {
    // Only the very graphic cached under its key: an uncached graphic that carries the same
    // key must not destroy the cached one.
    if (!graphic || !graphic->key || get(*graphic->key) != graphic) return;
    removeByKey(graphic->key);
}

void BitmapFrontEnd::removeByKey(const std::optional<std::string>& key) {
    if (!key) return;
    const auto found = _cache.find(*key);
    if (found == _cache.end()) return;
    // A reference is taken before erase so the graphic can still be destroyed after its entry is
    // gone.
    const Ref<KsGraphic> graphic = found->second;
    // The platform asset cache is cleared under the same key as the engine cache.
    platform::Assets::cache().removeBitmapData(*key);
    _cache.erase(found);
    if (graphic) graphic->destroy();
}

void BitmapFrontEnd::removeIfNoUse(const Ref<KsGraphic>& graphic) {
    // Only a use count of exactly zero counts; remove then also checks that the graphic is the
    // cached one.
    if (graphic && graphic->get_useCount() == 0) remove(graphic);
}

void BitmapFrontEnd::clearCache() {
    for (const std::string& key : snapshotKeys()) {
        const Ref<KsGraphic> graphic = get(key);
        // Graphics marked persist, such as the white pixel, survive every clear.
        if (graphic && !graphic->persist) removeByKey(graphic->key);
    }
}

void BitmapFrontEnd::clearUnused() {
    for (const std::string& key : snapshotKeys()) {
        const Ref<KsGraphic> graphic = get(key);
        // Stricter than clearCache: an entry needs fewer than one use, no persist flag and
        // destroyOnNoUse set.
        if (graphic && graphic->get_useCount() < 1 && !graphic->persist &&
            graphic->get_destroyOnNoUse()) {
            removeByKey(graphic->key);
        }
    }
}

// ---------------------------------------------------------------- the white pixel

Ref<KsFrame> BitmapFrontEnd::get_whitePixel() {
    // Built on first use and kept: unique, so an existing "whitePixels" key gets a suffix,
    // persist, so no clear removes it, and only the graphic's image frame is stored here.
    if (!_whitePixel) {
        const Ref<platform::BitmapData> white =
            platform::make<platform::BitmapData>(10, 10, true, -1);
        const Ref<KsGraphic> graph =
            add(platform::Dynamic(white), true, std::string("whitePixels"));
        graph->persist = true;
        _whitePixel = graph->get_imageFrame()->frame;
    }
    return _whitePixel;
}

void BitmapFrontEnd::registerClass() {
    // Trailing argument defaults are listed for callers by name: add and create default unique to
    // false and the key to none.
    platform::ClassInfo::define<BitmapFrontEnd>("kestrel.system.frontEnds.BitmapFrontEnd")
        .field("_whitePixel", &BitmapFrontEnd::_whitePixel)
        .property("whitePixel", &BitmapFrontEnd::get_whitePixel)
        .method("onContext", &BitmapFrontEnd::onContext)
        .method("dumpCache", &BitmapFrontEnd::dumpCache)
        .method("undumpCache", &BitmapFrontEnd::undumpCache)
        .method("checkCache", &BitmapFrontEnd::checkCache)
        .method("create", &BitmapFrontEnd::create, {Dynamic(false), Dynamic()})
        .method("add", &BitmapFrontEnd::add, {Dynamic(false), Dynamic()})
        .method("addGraphic", &BitmapFrontEnd::addGraphic)
        .method("get", &BitmapFrontEnd::get)
        .method("findKeyForBitmap", &BitmapFrontEnd::findKeyForBitmap)
        .method("getKeyForClass", &BitmapFrontEnd::getKeyForClass)
        .method("generateKey", &BitmapFrontEnd::generateKey, {Dynamic(), Dynamic(false)})
        .method("getUniqueKey", &BitmapFrontEnd::getUniqueKey, {Dynamic()})
        .method("getKeyWithSpacings", &BitmapFrontEnd::getKeyWithSpacings, {Dynamic()})
        .method("remove", &BitmapFrontEnd::remove)
        .method("removeByKey", &BitmapFrontEnd::removeByKey)
        .method("removeIfNoUse", &BitmapFrontEnd::removeIfNoUse)
        .method("clearCache", &BitmapFrontEnd::clearCache)
        .method("clearUnused", &BitmapFrontEnd::clearUnused);
}

}  // namespace kestrel
