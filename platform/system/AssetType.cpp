/*
 * Converts AssetType to and from its name through one table whose positions are the enum's
 * ordinals, so the table must stay in the enum's order; the same names register the enumeration
 * with the runtime.
 */
#include "platform/system/AssetType.h"

#include <array>

#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Error.h"

namespace platform {

namespace {

// In ordinal order.
constexpr std::array<std::string_view, 8> kNames = {"BINARY", "FONT",  "IMAGE",    "MOVIE_CLIP",
                                                    "MUSIC",  "SOUND", "TEMPLATE", "TEXT"};

}  // namespace

std::string assetTypeName(AssetType type) {
    const auto index = static_cast<std::size_t>(type);
    // A value outside the eight kinds gives an empty name instead of reading past the table.
    return index < kNames.size() ? std::string(kNames[index]) : std::string();
}

AssetType assetTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<AssetType>(i);
    }
    throw Error("Invalid constructor");
}

void registerAssetType() {
    EnumInfo::definePlain<AssetType>("platform.system.AssetType",
                                     std::vector<std::string>(kNames.begin(), kNames.end()));
}

}  // namespace platform
