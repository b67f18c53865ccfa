#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/frames/KsFrameCollectionType.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
class ClassInfo;
}  // namespace platform

namespace kestrel {

class KsEmptyFrame;
class KsFrame;
class KsFramesCollection;
class KsImageFrame;
class KsPoint;
class KsTilesheet;

using KsFramesCollectionList = std::vector<platform::Ref<KsFramesCollection>>;

// One bitmap surface of the engine with what the engine keeps about it: its cache key, where
// its pixels came from (an asset identifier or an embedded-bitmap class), whether it is a
// private copy, how many sprites use it, whether it survives a state switch, whether its pixel
// copy has been released ("dumped"), its tile sheet and the frame collections cut from it.
// Graphics are made by the static factories, which share them through the bitmap cache.
class KsGraphic : public platform::Object {
public:
    // One kind of collection and the collections registered under it.
    struct CollectionEntry {
        KsFrameCollectionType::Value type;
        std::shared_ptr<KsFramesCollectionList> list;
    };

    KsGraphic(std::optional<std::string> key, platform::Ref<platform::BitmapData> bitmap,
              std::optional<bool> persist = std::nullopt);
    ~KsGraphic() override;

    static void registerClass();

    // The `persist` of a graphic constructed without one.
    static inline bool defaultPersist = false;

    std::optional<std::string> key;
    // Written through set_bitmap.
    platform::Ref<platform::BitmapData> bitmap;
    int width = 0;
    int height = 0;
    std::optional<std::string> assetsKey;
    const platform::ClassInfo* assetsClass = nullptr;
    bool persist = false;
    bool isDumped = false;
    // The atlas collection made for this graphic (it stores itself here).
    platform::Ref<KsFramesCollection> atlasFrames;
    // Kinds compare by value; the entries keep the order in which their lists were created.
    std::vector<CollectionEntry> frameCollections;
    std::vector<KsFrameCollectionType::Value> frameCollectionTypes;
    bool unique = false;
    platform::Ref<KsImageFrame> _imageFrame;
    platform::Ref<KsTilesheet> _tilesheet;
    int _useCount = 0;
    bool _destroyOnNoUse = true;

    static platform::Ref<KsGraphic> fromAssetKey(
        const std::string& source, bool unique = false,
        const std::optional<std::string>& key = std::nullopt, bool cache = true);
    // `source` is a registered subclass of BitmapData, made with the arguments (0, 0).
    static platform::Ref<KsGraphic> fromClass(const platform::ClassInfo* source,
                                              bool unique = false,
                                              const std::optional<std::string>& key = std::nullopt,
                                              bool cache = true);
    static platform::Ref<KsGraphic> fromBitmapData(
        const platform::Ref<platform::BitmapData>& source, bool unique = false,
        const std::optional<std::string>& key = std::nullopt, bool cache = true);
    static platform::Ref<KsGraphic> fromFrame(const platform::Ref<KsFrame>& source,
                                              bool unique = false,
                                              const std::optional<std::string>& key = std::nullopt);
    static platform::Ref<KsGraphic> fromFrames(
        const platform::Ref<KsFramesCollection>& source, bool unique = false,
        const std::optional<std::string>& key = std::nullopt);
    static platform::Ref<KsGraphic> fromGraphic(
        const platform::Ref<KsGraphic>& source, bool unique = false,
        const std::optional<std::string>& key = std::nullopt);
    static platform::Ref<KsGraphic> fromRectangle(
        int width, int height, int color, bool unique = false,
        const std::optional<std::string>& key = std::nullopt);
    static platform::Ref<KsGraphic> createGraphic(const platform::Ref<platform::BitmapData>& bitmap,
                                                  const std::optional<std::string>& key,
                                                  bool unique = false, bool cache = true);
    static platform::Ref<platform::BitmapData> getBitmap(
        const platform::Ref<platform::BitmapData>& bitmap, bool unique = false);

    virtual void dump();
    virtual void undump();
    virtual void onContext();
    virtual void onAssetsReload();
    virtual void destroy();
    virtual void resetFrameBitmaps();
    virtual void addFrameCollection(const platform::Ref<KsFramesCollection>& collection);
    // The list for the kind, created (and the kind recorded) when missing.
    virtual KsFramesCollectionList& getFramesCollections(const KsFrameCollectionType::Value& type);
    virtual platform::Ref<KsFrame> getEmptyFrame(const platform::Ref<KsPoint>& size);
    virtual platform::Ref<KsTilesheet> get_tilesheet();
    virtual platform::Ref<platform::BitmapData> getBitmapFromSystem();
    virtual bool get_canBeDumped() const;
    virtual int get_useCount() const { return _useCount; }
    virtual int set_useCount(int value);
    virtual bool get_destroyOnNoUse() const { return _destroyOnNoUse; }
    virtual bool set_destroyOnNoUse(bool value);
    virtual platform::Ref<KsImageFrame> get_imageFrame();
    virtual platform::Ref<platform::BitmapData> set_bitmap(
        const platform::Ref<platform::BitmapData>& value);
    virtual platform::Ref<platform::BitmapData> get_bitmap() const;
    // A destroyed graphic (removed from the cache) has disposed of its surface and frames.
    bool isDestroyed() const { return _destroyed; }

    std::string toString() const override { return "[object KsGraphic]"; }

private:
    bool _destroyed = false;

    // Leaves the bitmap cache (which destroys this graphic).
    void removeFromCache();
    // Clears the back references of every collection still listed (the graphic is going away).
    void detachCollections();
};

}  // namespace kestrel
