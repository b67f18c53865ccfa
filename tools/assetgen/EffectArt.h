#pragma once

namespace assetgen {

class AssetSink;

// Explosion sheet, shards, smoke, spray, splash column and waves.
class EffectArt {
public:
    static void make(AssetSink& sink);
};

}  // namespace assetgen
