#pragma once

#include <optional>
#include <string>

#include "tools/assetgen/AudioClip.h"

namespace assetgen {

class AssetSink;

// Spoken lines: espeak-ng when it is installed, a synthesised stand-in otherwise.
class Speech {
public:
    struct Voice {
        int wordsPerMinute = 160;
        int pitch = 40;       // 0..99
        int amplitude = 140;  // 0..200
    };

    // The line spoken by espeak-ng (spawned directly with an argument vector, never through a
    // shell), read back from a temporary WAV in `workDir`; nothing when espeak-ng cannot be run.
    static std::optional<AudioClip> speak(const std::string& text, const Voice& voice,
                                          const std::string& workDir);
    // A voice-like babble of the given length, for machines without espeak-ng.
    static AudioClip standIn(double seconds, float pitch, unsigned seed);
    // The commander's introduction ("introSpeech") and the exclamation ("damn").
    static void make(AssetSink& sink);
};

}  // namespace assetgen
