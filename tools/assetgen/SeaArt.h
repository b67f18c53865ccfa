#pragma once

namespace assetgen {

class AssetSink;

// Full-screen pictures: the battle sea, its light overlay, and the two menu backgrounds.
class SeaArt {
public:
    static void make(AssetSink& sink);
};

}  // namespace assetgen
