/*
 * Builds and caches graphics, each wrapping one bitmap surface. A cached factory asks the global
 * bitmap front end for a key and returns the graphic stored under it. Otherwise it calls
 * createGraphic, which clones the surface for unique requests and adds the graphic to the cache. A
 * graphic that remembers an asset identifier or bitmap class can dump its pixels and fetch them
 * again through set_bitmap, which resizes, rebuilds the tile sheet and resets frame bitmaps. The
 * use count and the destroy-on-no-use flag decide when a graphic leaves the cache.
 */
#include "engine/graphics/KsGraphic.h"

#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/KsG.h"
#include "engine/graphics/frames/KsEmptyFrame.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/frames/KsImageFrame.h"
#include "engine/graphics/tile/KsTilesheet.h"
#include "platform/runtime/Convert.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/system/Assets.h"

namespace kestrel {

using platform::BitmapData;
using platform::Ref;
using OptionalKey = std::optional<std::string>;

KsGraphic::KsGraphic(OptionalKey key, Ref<BitmapData> bitmap, std::optional<bool> persist)
    : key(std::move(key)) {
    // The default is read once here; changing defaultPersist later leaves existing graphics
    // unchanged.
    this->persist = persist.value_or(defaultPersist);
    // Going through set_bitmap sets width and height from the surface; a null bitmap leaves the
    // graphic without a surface, at 0 by 0.
    set_bitmap(bitmap);
}

// Collections and frames that outlive the graphic are left with null parents rather than a pointer
// to freed memory.
KsGraphic::~KsGraphic() { detachCollections(); }

void KsGraphic::detachCollections() {
    auto detach = [this](KsFramesCollection& collection) {
        if (collection.parent == this) collection.parent = nullptr;
        for (const Ref<KsFrame>& frame : collection.frames) {
            if (frame->parent == this) frame->parent = nullptr;
        }
    };
    for (const CollectionEntry& entry : frameCollections) {
        for (const Ref<KsFramesCollection>& collection : *entry.list) detach(*collection);
    }
    // The image frame and atlas collection are held outside frameCollections, so they are visited
    // separately. Visiting one twice is harmless, since its parent no longer matches this.
    if (_imageFrame) detach(*_imageFrame);
    if (atlasFrames) detach(*atlasFrames);
}

// ----- factories -----

Ref<BitmapData> KsGraphic::getBitmap(const Ref<BitmapData>& bitmap, bool unique) {
    // A null bitmap comes back null either way; without unique, the caller's own surface is
    // wrapped rather than a copy.
    return unique && bitmap ? bitmap->clone() : bitmap;
}

Ref<KsGraphic> KsGraphic::createGraphic(const Ref<BitmapData>& bitmap, const OptionalKey& key,
                                        bool unique, bool cache) {
    Ref<BitmapData> surface = getBitmap(bitmap, unique);
    // An uncached graphic has no key and is never added to the cache, so no later factory call can
    // return it.
    if (!cache) return platform::make<KsGraphic>(std::nullopt, surface);
    Ref<KsGraphic> graphic = platform::make<KsGraphic>(key, surface);
    graphic->unique = unique;
    KsG::bitmap->addGraphic(graphic);
    return graphic;
}

Ref<KsGraphic> KsGraphic::fromAssetKey(const std::string& source, bool unique,
                                       const OptionalKey& key, bool cache) {
    // Uncached graphics load the asset on every call and get no assetsKey, so they cannot be
    // dumped.
    if (!cache) {
        return createGraphic(platform::Assets::getBitmapData(source, false), key, unique, false);
    }
    std::string cacheKey = KsG::bitmap->generateKey(source, key, unique);
    if (Ref<KsGraphic> cached = KsG::bitmap->get(cacheKey)) return cached;
    Ref<KsGraphic> graphic =
        createGraphic(platform::Assets::getBitmapData(source, false), cacheKey, unique);
    graphic->assetsKey = source;
    return graphic;
}

namespace {
Ref<BitmapData> newInstanceOf(const platform::ClassInfo* bitmapClass) {
    if (!bitmapClass) return nullptr;
    return bitmapClass->createInstance({platform::Dynamic(0), platform::Dynamic(0)})
        .as<BitmapData>();
}
}  // namespace

Ref<KsGraphic> KsGraphic::fromClass(const platform::ClassInfo* source, bool unique,
                                    const OptionalKey& key, bool cache) {
    if (!cache) return createGraphic(newInstanceOf(source), key, unique, false);
    // The front end turns the class into a key string, which is then combined with the caller's
    // key and flag as for assets.
    std::string cacheKey =
        KsG::bitmap->generateKey(KsG::bitmap->getKeyForClass(source), key, unique);
    if (Ref<KsGraphic> cached = KsG::bitmap->get(cacheKey)) return cached;
    Ref<KsGraphic> graphic = createGraphic(newInstanceOf(source), cacheKey, unique);
    // Keeping the class lets getBitmapFromSystem build a new surface from it after a dump.
    graphic->assetsClass = source;
    return graphic;
}

Ref<KsGraphic> KsGraphic::fromBitmapData(const Ref<BitmapData>& source, bool unique,
                                         const OptionalKey& key, bool cache) {
    if (!cache) return createGraphic(source, key, unique, false);
    // The lookup takes the surface itself. If the surface is already cached, its key becomes the
    // source part of the new key; a surface not in the cache gives none.
    OptionalKey sharedKey = KsG::bitmap->findKeyForBitmap(source);
    OptionalKey sourceAssetsKey;
    const platform::ClassInfo* sourceAssetsClass = nullptr;
    if (sharedKey) {
        if (Ref<KsGraphic> sharing = KsG::bitmap->get(*sharedKey)) {
            sourceAssetsKey = sharing->assetsKey;
            sourceAssetsClass = sharing->assetsClass;
        }
    }
    std::string cacheKey = KsG::bitmap->generateKey(sharedKey, key, unique);
    if (Ref<KsGraphic> cached = KsG::bitmap->get(cacheKey)) return cached;
    // The new graphic shares its surface's source, so it can be dumped and reloaded too.
    Ref<KsGraphic> graphic = createGraphic(source, cacheKey, unique);
    graphic->assetsKey = sourceAssetsKey;
    graphic->assetsClass = sourceAssetsClass;
    return graphic;
}

namespace {
// Names a frame by its parent's key plus either its own name or its rectangle; a missing parent or
// parent key reads "null". For example, parent key "hero" and frame name "run" give "hero:run".
std::string frameSystemKey(const KsFrame& frame) {
    std::string parentKey =
        frame.parent && frame.parent->key ? *frame.parent->key : std::string("null");
    if (frame.name) return parentKey + ":" + *frame.name;
    const KsRect& rect = *frame.frame;
    return parentKey + ":" +
           KsStringUtil::getDebugString(
               {LabelValuePair::weak("x", rect.x), LabelValuePair::weak("y", rect.y),
                LabelValuePair::weak("w", rect.width), LabelValuePair::weak("h", rect.height)});
}
}  // namespace

Ref<KsGraphic> KsGraphic::fromFrame(const Ref<KsFrame>& source, bool unique,
                                    const OptionalKey& key) {
    // There is no uncached path: two calls with the same frame, key and flag share one graphic.
    std::string cacheKey = KsG::bitmap->generateKey(frameSystemKey(*source), key, unique);
    if (Ref<KsGraphic> cached = KsG::bitmap->get(cacheKey)) return cached;
    // The frame's pixels are cloned whatever unique is, and cloned again by createGraphic when
    // unique is true. No origin is recorded, so this graphic cannot be dumped.
    Ref<KsGraphic> graphic = createGraphic(source->getBitmap()->clone(), cacheKey, unique);
    Ref<KsImageFrame> image = KsImageFrame::fromGraphic(graphic);
    if (image && image->get_numFrames() > 0) image->frames[0]->name = source->name;
    return graphic;
}

Ref<KsGraphic> KsGraphic::fromFrames(const Ref<KsFramesCollection>& source, bool unique,
                                     const OptionalKey& key) {
    return fromGraphic(Ref<KsGraphic>(source->parent), unique, key);
}

Ref<KsGraphic> KsGraphic::fromGraphic(const Ref<KsGraphic>& source, bool unique,
                                      const OptionalKey& key) {
    if (!unique) return source;
    // There is no cache lookup, so every unique call makes a new graphic; the flag passed is
    // always true here.
    std::string cacheKey = KsG::bitmap->generateKey(source->key, key, true);
    Ref<KsGraphic> graphic = createGraphic(source->bitmap, cacheKey, true);
    graphic->unique = true;
    // With the origin copied, the new graphic can be dumped, and getBitmapFromSystem clones each
    // refetched surface because unique is set.
    graphic->assetsClass = source->assetsClass;
    graphic->assetsKey = source->assetsKey;
    KsG::bitmap->addGraphic(graphic);
    return graphic;
}

Ref<KsGraphic> KsGraphic::fromRectangle(int width, int height, int color, bool unique,
                                        const OptionalKey& key) {
    // Width 16, height 8 and colour 255 give the key "16x8:255", so equal requests share one
    // graphic.
    std::string systemKey =
        std::to_string(width) + "x" + std::to_string(height) + ":" + std::to_string(color);
    std::string cacheKey = KsG::bitmap->generateKey(systemKey, key, unique);
    if (Ref<KsGraphic> cached = KsG::bitmap->get(cacheKey)) return cached;
    return createGraphic(platform::make<BitmapData>(width, height, true, color), cacheKey);
}

// ----- surface life cycle -----

void KsGraphic::dump() {
    // Only a graphic with an origin may drop its pixels, since undump must fetch them again.
    if (!get_canBeDumped()) return;
    if (bitmap) bitmap->dumpBits();
    isDumped = true;
}

void KsGraphic::undump() {
    if (Ref<BitmapData> fetched = getBitmapFromSystem()) set_bitmap(fetched);
    isDumped = false;
}

void KsGraphic::onContext() {
    // A graphic that is not dumped is left alone; a dumped one is refetched and then dumped again,
    // ending dumped as before.
    if (!isDumped) return;
    undump();
    dump();
}

void KsGraphic::onAssetsReload() {
    if (!get_canBeDumped()) return;
    bool wasDumped = isDumped;
    undump();
    // Needed when undump fetched nothing, since set_bitmap then never reset the frame bitmaps.
    resetFrameBitmaps();
    if (wasDumped) dump();
}

void KsGraphic::destroy() {
    _destroyed = true;
    if (bitmap) bitmap->dispose();
    if (_tilesheet) _tilesheet->destroy();
    _tilesheet.reset();
    key.reset();
    assetsKey.reset();
    assetsClass = nullptr;
    _imageFrame.reset();
    atlasFrames.reset();
    for (const CollectionEntry& entry : frameCollections) {
        // Each list is swapped into a local before its collections are destroyed. A destroy that
        // reaches back into the graphic then finds the list empty instead of altering the one
        // being walked.
        KsFramesCollectionList collections;
        collections.swap(*entry.list);
        for (const Ref<KsFramesCollection>& collection : collections) collection->destroy();
    }
    frameCollections.clear();
    frameCollectionTypes.clear();
}

// Only collections listed by kind are reached; the image frame and atlas collection are not,
// unless they are also listed.
void KsGraphic::resetFrameBitmaps() {
    for (const CollectionEntry& entry : frameCollections) {
        for (const Ref<KsFramesCollection>& collection : *entry.list) collection->destroyBitmaps();
    }
}

// ----- collections -----

void KsGraphic::addFrameCollection(const Ref<KsFramesCollection>& collection) {
    if (collection->type) getFramesCollections(collection->type).push_back(collection);
}

// A linear scan compares kinds with KsFrameCollectionType::equals. Each list lives behind a
// shared_ptr, so the returned reference stays valid when frameCollections grows and reallocates.
// frameCollectionTypes gains kinds in the same order.
KsFramesCollectionList& KsGraphic::getFramesCollections(const KsFrameCollectionType::Value& type) {
    for (const CollectionEntry& entry : frameCollections) {
        if (KsFrameCollectionType::equals(entry.type, type)) return *entry.list;
    }
    frameCollections.push_back({type, std::make_shared<KsFramesCollectionList>()});
    frameCollectionTypes.push_back(type);
    return *frameCollections.back().list;
}

// A size of (32, 16) gives a frame with a 0 by 0 rectangle and a source size of 32 by 16; the
// frame is added to no collection.
Ref<KsFrame> KsGraphic::getEmptyFrame(const Ref<KsPoint>& size) {
    Ref<KsFrame> frame = platform::make<KsEmptyFrame>(this);
    frame->frame = KsRect::get(0, 0, 0, 0);
    frame->sourceSize->set(size->x, size->y);
    return frame;
}

Ref<KsTilesheet> KsGraphic::get_tilesheet() {
    if (!_tilesheet) {
        // The sheet keeps the surface it is made from, so a dumped one is fetched around it.
        bool wasDumped = isDumped;
        if (wasDumped) undump();
        _tilesheet = platform::make<KsTilesheet>(bitmap);
        if (wasDumped) dump();
    }
    return _tilesheet;
}

// A bitmap class wins over an asset identifier when both are set. For a unique graphic the fetched
// surface is cloned, so it is not shared with other graphics of the same source.
Ref<BitmapData> KsGraphic::getBitmapFromSystem() {
    Ref<BitmapData> fetched;
    if (assetsClass) {
        fetched = newInstanceOf(assetsClass);
    } else if (assetsKey) {
        fetched = platform::Assets::getBitmapData(*assetsKey, false);
    }
    return unique && fetched ? fetched->clone() : fetched;
}

bool KsGraphic::get_canBeDumped() const { return assetsClass != nullptr || assetsKey.has_value(); }

void KsGraphic::removeFromCache() {
    if (!KsG::bitmap) return;
    // The cache may hold the last reference; stay alive until this call returns.
    Ref<KsGraphic> self(this);
    KsG::bitmap->remove(self);
}

int KsGraphic::set_useCount(int value) {
    // Holding self lets the count still be written after removeFromCache, which may drop the last
    // other reference.
    Ref<KsGraphic> self(this);
    // The cache is left whenever the count is set to 0 or below on a non-persistent graphic that
    // is destroyed when unused. For example, 1 to 0 with persist false removes it, while with
    // persist true only 0 is stored.
    if (value <= 0 && _destroyOnNoUse && !persist) removeFromCache();
    _useCount = value;
    return value;
}

bool KsGraphic::set_destroyOnNoUse(bool value) {
    Ref<KsGraphic> self(this);
    // Switching the flag on for an unused, keyed, non-persistent graphic removes it at once;
    // unlike set_useCount, this also requires a key.
    if (value && _useCount <= 0 && key && !persist) removeFromCache();
    _destroyOnNoUse = value;
    return value;
}

Ref<KsImageFrame> KsGraphic::get_imageFrame() {
    if (!_imageFrame)
        _imageFrame =
            KsImageFrame::fromGraphic(Ref<KsGraphic>(this), KsRect::get(0, 0, width, height));
    return _imageFrame;
}

Ref<BitmapData> KsGraphic::get_bitmap() const { return bitmap; }

Ref<BitmapData> KsGraphic::set_bitmap(const Ref<BitmapData>& value) {
    // A null surface is refused and handed back; the old surface, size and tile sheet stay.
    if (!value) return value;
    bitmap = value;
    width = value->get_width();
    height = value->get_height();
    // Same rectangles in the same order: every frame's tile id stays valid.
    if (_tilesheet) _tilesheet = KsTilesheet::rebuildFromOld(_tilesheet, value);
    resetFrameBitmaps();
    return value;
}

// Defaults fill trailing arguments of calls by name: fromAssetKey given only a source gets unique
// false, no key and cache true. Properties pair a getter and setter with their backing field.
void KsGraphic::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<KsGraphic>("kestrel.graphics.KsGraphic")
        .field("key", &KsGraphic::key)
        .property("bitmap", &KsGraphic::get_bitmap, &KsGraphic::set_bitmap, &KsGraphic::bitmap)
        .field("width", &KsGraphic::width)
        .field("height", &KsGraphic::height)
        .field("assetsKey", &KsGraphic::assetsKey)
        .field("assetsClass", &KsGraphic::assetsClass)
        .field("persist", &KsGraphic::persist)
        .property("destroyOnNoUse", &KsGraphic::get_destroyOnNoUse, &KsGraphic::set_destroyOnNoUse,
                  &KsGraphic::_destroyOnNoUse)
        .field("isDumped", &KsGraphic::isDumped)
        .property("canBeDumped", &KsGraphic::get_canBeDumped)
        .property("tilesheet", &KsGraphic::get_tilesheet)
        .property("useCount", &KsGraphic::get_useCount, &KsGraphic::set_useCount,
                  &KsGraphic::_useCount)
        .property("imageFrame", &KsGraphic::get_imageFrame)
        .field("atlasFrames", &KsGraphic::atlasFrames)
        .field("frameCollectionTypes", &KsGraphic::frameCollectionTypes)
        .field("unique", &KsGraphic::unique)
        .field("_imageFrame", &KsGraphic::_imageFrame)
        .field("_tilesheet", &KsGraphic::_tilesheet)
        .field("_useCount", &KsGraphic::_useCount)
        .field("_destroyOnNoUse", &KsGraphic::_destroyOnNoUse)
        .staticField("defaultPersist", &KsGraphic::defaultPersist)
        .method("dump", &KsGraphic::dump)
        .method("undump", &KsGraphic::undump)
        .method("onContext", &KsGraphic::onContext)
        .method("onAssetsReload", &KsGraphic::onAssetsReload)
        .method("destroy", &KsGraphic::destroy)
        .method("resetFrameBitmaps", &KsGraphic::resetFrameBitmaps)
        .method("addFrameCollection", &KsGraphic::addFrameCollection)
        .method("getFramesCollections",
                [](KsGraphic& graphic, const std::vector<Dynamic>& args) {
                    // Called by name with no argument, the kind is null, and the list for that
                    // null kind is found or created.
                    auto type =
                        args.empty()
                            ? nullptr
                            : platform::Convert<KsFrameCollectionType::Value>::from(args[0]);
                    return platform::Convert<KsFramesCollectionList>::to(
                        graphic.getFramesCollections(type));
                })
        .method("getEmptyFrame", &KsGraphic::getEmptyFrame)
        .method("get_tilesheet", &KsGraphic::get_tilesheet)
        .method("getBitmapFromSystem", &KsGraphic::getBitmapFromSystem)
        .method("get_canBeDumped", &KsGraphic::get_canBeDumped)
        .method("get_useCount", &KsGraphic::get_useCount)
        .method("set_useCount", &KsGraphic::set_useCount)
        .method("get_destroyOnNoUse", &KsGraphic::get_destroyOnNoUse)
        .method("set_destroyOnNoUse", &KsGraphic::set_destroyOnNoUse)
        .method("get_imageFrame", &KsGraphic::get_imageFrame)
        .method("set_bitmap", &KsGraphic::set_bitmap)
        .staticMethod("fromAssetKey", &KsGraphic::fromAssetKey,
                      {Dynamic(false), Dynamic(), Dynamic(true)})
        .staticMethod("fromClass", &KsGraphic::fromClass,
                      {Dynamic(false), Dynamic(), Dynamic(true)})
        .staticMethod("fromBitmapData", &KsGraphic::fromBitmapData,
                      {Dynamic(false), Dynamic(), Dynamic(true)})
        .staticMethod("fromFrame", &KsGraphic::fromFrame, {Dynamic(false), Dynamic()})
        .staticMethod("fromFrames", &KsGraphic::fromFrames, {Dynamic(false), Dynamic()})
        .staticMethod("fromGraphic", &KsGraphic::fromGraphic, {Dynamic(false), Dynamic()})
        .staticMethod("fromRectangle", &KsGraphic::fromRectangle, {Dynamic(false), Dynamic()})
        .staticMethod("createGraphic", &KsGraphic::createGraphic, {Dynamic(false), Dynamic(true)})
        .staticMethod("getBitmap", &KsGraphic::getBitmap, {Dynamic(false)})
        .constructor<OptionalKey, Ref<BitmapData>, std::optional<bool>>(
            {Dynamic(), Dynamic(), Dynamic()});
}

}  // namespace kestrel
