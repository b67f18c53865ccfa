#pragma once

namespace assetgen {

class AssetSink;

// The commander, three frames of 414 x 551: neutral, talking, screaming.
class CommanderArt {
public:
    static void make(AssetSink& sink);
};

}  // namespace assetgen
