#pragma once

namespace assetgen {

class AssetSink;

// Runs every asset family in a fixed order.
class Generators {
public:
    static void runAll(AssetSink& sink);
};

}  // namespace assetgen
