#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The kinds of asset a library holds; the values are the kinds' ordinals.
enum class AssetType {
    BINARY = 0,
    FONT = 1,
    IMAGE = 2,
    MOVIE_CLIP = 3,
    MUSIC = 4,
    SOUND = 5,
    TEMPLATE = 6,
    TEXT = 7,
};

// Asked of a library without a kind ("any kind").
using OptionalAssetType = std::optional<AssetType>;

// The kind's name ("IMAGE").
std::string assetTypeName(AssetType type);
// The kind with this name; an unknown name throws platform::Error("Invalid constructor"),
// as reading an enumeration value of that name would.
AssetType assetTypeFromName(std::string_view name);
// Makes the enumeration known to the runtime by name (platform.system.AssetType).
void registerAssetType();

}  // namespace platform
