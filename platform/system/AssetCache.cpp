/*
 * Stores bitmaps, fonts and sounds in three maps keyed by asset identifier; the getters answer
 * null for an unknown identifier, and clear removes entries from all three maps by identifier
 * prefix.
 */
#include "platform/system/AssetCache.h"

namespace platform {

namespace {

// Returns the stored reference, or a null one for a missing key; mapped_type must be constructible
// from nullptr.
template <typename Map>
typename Map::mapped_type find(const Map& map, const std::string& id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

template <typename Map>
void eraseByPrefix(Map& map, const std::string& prefix) {
    // std::erase_if drops every matching entry in one pass over the map.
    std::erase_if(map, [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

}  // namespace

void AssetCache::setBitmapData(const std::string& id, const Ref<BitmapData>& bitmap) {
    // operator[] replaces any entry already held under the identifier.
    bitmapData[id] = bitmap;
}
void AssetCache::setFont(const std::string& id, const Ref<Font>& value) { font[id] = value; }
void AssetCache::setSound(const std::string& id, const Ref<Sound>& value) { sound[id] = value; }

Ref<BitmapData> AssetCache::getBitmapData(const std::string& id) const {
    return find(bitmapData, id);
}
Ref<Font> AssetCache::getFont(const std::string& id) const { return find(font, id); }
Ref<Sound> AssetCache::getSound(const std::string& id) const { return find(sound, id); }

void AssetCache::clear(const std::string& prefix) {
    eraseByPrefix(bitmapData, prefix);
    eraseByPrefix(font, prefix);
    eraseByPrefix(sound, prefix);
}

}  // namespace platform
