#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class AssetSink;

// The TrueType fonts taken from the system's Debian font packages: the game's font, the engine's
// two built-in fonts, and the faces used to letter the pictures.
class FontFiles {
public:
    // The first of the candidate paths that exists; throws naming the packages when none does.
    static std::string find(const std::vector<std::string>& candidates);
    static std::string boldSans();     // lettering and the game's font
    static std::string pixel();        // the engine's default family
    static std::string regularSans();  // the engine's debugger family
    static std::vector<std::uint8_t> read(const std::string& path);
    static void make(AssetSink& sink);
};

}  // namespace assetgen
