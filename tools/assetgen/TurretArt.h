#pragma once

namespace assetgen {

class AssetSink;

// The ship's deck guns, the boat's deck gun and the projectiles. Every gun points right, with its
// pivot where the game rotates it.
class TurretArt {
public:
    static void make(AssetSink& sink);
};

}  // namespace assetgen
