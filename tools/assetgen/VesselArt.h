#pragma once

namespace assetgen {

class AssetSink;

// The enemies: the boat (two frames of 180 x 46), the plane and the submarine (two frames of
// 101 x 25). Unmirrored, all of them face and travel LEFT; the game mirrors them for the other way.
class VesselArt {
public:
    static void make(AssetSink& sink);
};

}  // namespace assetgen
