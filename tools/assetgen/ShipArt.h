#pragma once

namespace assetgen {

class AssetSink;

// The player's battleship: two frames of 381 x 81, bow to the right, with round gun mounts
// under the places where the game sets its six turrets.
class ShipArt {
public:
    static void make(AssetSink& sink);
};

}  // namespace assetgen
