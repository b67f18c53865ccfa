#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tools/assetgen/AudioClip.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Manifest.h"

namespace assetgen {

// Where the generators put what they make: files under the program folder (with their manifest
// records) and the engine's built-in blocks in the embedded folder. Without output folders it
// only keeps the pictures (for the contact sheet). Generators may run on several threads at
// once: the shared lists are guarded, and the manifest is written in identifier order, so the
// result does not depend on which generator finishes first.
class AssetSink {
public:
    AssetSink(std::string outDir, std::string embeddedDir, bool withAudio);

    bool withAudio() const { return _withAudio; }
    // True when game files are written (an output folder was given).
    bool writesGameFiles() const { return !_outDir.empty(); }
    const std::string& outDir() const { return _outDir; }

    // A game picture, listed as IMAGE under its path.
    void image(const std::string& path, const Canvas& canvas);
    void music(const std::string& path, const AudioClip& clip);
    // A sound file listed as SOUND under `id`.
    void sound(const std::string& id, const std::string& path,
               const std::vector<std::uint8_t>& bytes);
    void font(const std::string& path, const std::vector<std::uint8_t>& bytes);
    // An engine block file (written as is into the embedded folder).
    void embedded(const std::string& fileName, const std::vector<std::uint8_t>& bytes);
    void embeddedImage(const std::string& fileName, const Canvas& canvas);

    void writeManifest();
    const std::vector<std::pair<std::string, Canvas>>& pictures() const { return _pictures; }

private:
    void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const;
    void record(const std::string& id, const std::string& path, const std::string& type);

    std::string _outDir;
    std::string _embeddedDir;
    bool _withAudio;
    std::mutex _lock;
    Manifest _manifest;
    std::vector<std::pair<std::string, Canvas>> _pictures;
};

}  // namespace assetgen
