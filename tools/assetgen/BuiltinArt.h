#pragma once

#include <string>

namespace assetgen {

class AssetSink;

// The engine's own pictures and data: default sprite, cursor, logo, virtual pad sheet and its
// frame list, auto-tile sheets, button sheet and the debugger's icons.
class BuiltinArt {
public:
    // The virtual pad's frame list, one "name = x y w h" line per frame.
    static std::string virtualPadFrames();
    static void make(AssetSink& sink);
};

}  // namespace assetgen
