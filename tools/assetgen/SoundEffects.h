#pragma once

namespace assetgen {

class AssetSink;

// Short synthesised sounds: guns, launch, explosions, crash, and the engine's beep and jingle.
class SoundEffects {
public:
    static void make(AssetSink& sink);
};

}  // namespace assetgen
