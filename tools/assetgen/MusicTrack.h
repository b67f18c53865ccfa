#pragma once

namespace assetgen {

class AssetSink;

// The two music tracks: the menu theme ("assets/intro.wav") and the battle track
// ("assets/air.wav", 144.5 s, its pulse changing with the battle's timeline).
class MusicTrack {
public:
    static void make(AssetSink& sink);
};

}  // namespace assetgen
