#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
class ClassInfo;
class Event;
}  // namespace platform

namespace kestrel {

class KsFrame;
class KsGraphic;
class KsPoint;
class KsRect;

// The engine's cache of bitmap surfaces (KsG.bitmap): string keys to cached KsGraphics, so
// that every sprite, tile sheet and frame collection made from one image shares one bitmap.
// It makes keys (default, unique, tile-spacing), hands out cached graphics and decides when
// graphics leave memory (state switches, last use gone, on request).
//
// The keys are kept in a sorted map: whole-cache walks and findKeyForBitmap go in key order.
class BitmapFrontEnd : public platform::Object {
public:
    using Cache = std::map<std::string, platform::Ref<KsGraphic>>;

    BitmapFrontEnd();

    // Makes the class known by name ("kestrel.system.frontEnds.BitmapFrontEnd").
    static void registerClass();

    Cache _cache;
    platform::Ref<KsFrame> _whitePixel;

    virtual void onAssetsReload(const platform::Ref<platform::Event>& event = nullptr);
    virtual platform::Ref<KsFrame> get_whitePixel();
    virtual void onContext();
    virtual void dumpCache();
    virtual void undumpCache();
    virtual bool checkCache(const std::string& key);
    virtual platform::Ref<KsGraphic> create(int width, int height, int color, bool unique = false,
                                            const std::optional<std::string>& key = std::nullopt);
    virtual platform::Ref<KsGraphic> add(const platform::Dynamic& source, bool unique = false,
                                         const std::optional<std::string>& key = std::nullopt);
    virtual platform::Ref<KsGraphic> addGraphic(const platform::Ref<KsGraphic>& graphic);
    virtual platform::Ref<KsGraphic> get(const std::string& key);
    virtual std::optional<std::string> findKeyForBitmap(
        const platform::Ref<platform::BitmapData>& bitmap);
    virtual std::string getKeyForClass(const platform::ClassInfo* cls);
    virtual std::string generateKey(const std::optional<std::string>& systemKey,
                                    const std::optional<std::string>& userKey = std::nullopt,
                                    bool unique = false);
    virtual std::string getUniqueKey(const std::optional<std::string>& baseKey = std::nullopt);
    virtual std::string getKeyWithSpacings(const std::string& baseKey,
                                           const platform::Ref<KsPoint>& frameSize,
                                           const platform::Ref<KsPoint>& frameSpacing,
                                           const platform::Ref<KsRect>& region = nullptr);
    // Removes the graphic only when the cache holds that very graphic under its key.
    virtual void remove(const platform::Ref<KsGraphic>& graphic);
    // Removes and destroys whatever is cached under the key.
    virtual void removeByKey(const std::optional<std::string>& key);
    virtual void removeIfNoUse(const platform::Ref<KsGraphic>& graphic);
    virtual void clearCache();
    virtual void clearUnused();

private:
    // The keys present now, for walks that may remove entries as they go.
    std::vector<std::string> snapshotKeys() const;
};

}  // namespace kestrel
