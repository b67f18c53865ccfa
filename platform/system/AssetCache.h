#pragma once

#include <string>
#include <unordered_map>

#include "platform/display/list/BitmapData.h"
#include "platform/display/text/Font.h"
#include "platform/media/Sound.h"
#include "platform/runtime/KeyedHash.h"

namespace platform {

// The registry's own store of assets it has already loaded, by full asset identifier, so that
// an asset asked for again is not decoded again. Callers that own a copy of an asset (the
// engine's bitmap cache) drop the registry's entry when they let theirs go.
class AssetCache {
public:
    // When false the registry neither reads from nor adds to the cache.
    bool enabled = true;

    // Identifiers come from manifests and other files: keyed hashing (KeyedHash).
    std::unordered_map<std::string, Ref<BitmapData>, KeyedHash> bitmapData;
    std::unordered_map<std::string, Ref<Font>, KeyedHash> font;
    std::unordered_map<std::string, Ref<Sound>, KeyedHash> sound;

    void setBitmapData(const std::string& id, const Ref<BitmapData>& bitmap);
    void setFont(const std::string& id, const Ref<Font>& value);
    void setSound(const std::string& id, const Ref<Sound>& value);

    Ref<BitmapData> getBitmapData(const std::string& id) const;
    Ref<Font> getFont(const std::string& id) const;
    Ref<Sound> getSound(const std::string& id) const;

    bool hasBitmapData(const std::string& id) const { return bitmapData.contains(id); }
    bool hasFont(const std::string& id) const { return font.contains(id); }
    bool hasSound(const std::string& id) const { return sound.contains(id); }

    // Each drops the entry under the key; false when there was none.
    bool removeBitmapData(const std::string& id) { return bitmapData.erase(id) > 0; }
    bool removeFont(const std::string& id) { return font.erase(id) > 0; }
    bool removeSound(const std::string& id) { return sound.erase(id) > 0; }

    // Drops every entry whose identifier starts with `prefix` (every entry for an empty one).
    void clear(const std::string& prefix = "");
};

}  // namespace platform
