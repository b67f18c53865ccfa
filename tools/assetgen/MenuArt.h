#pragma once

namespace assetgen {

class AssetSink;

// The menu's pictures: title, the START and CONTINUE prompts, the briefing sheet, the tutorial
// overlay and the game's mouse cursor.
class MenuArt {
public:
    static void make(AssetSink& sink);
};

}  // namespace assetgen
