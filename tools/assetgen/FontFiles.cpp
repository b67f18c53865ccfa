/*
 * Finds font files by trying fixed system paths in order, and copies their raw bytes into the
 * sink. A bold sans becomes the game's font file. A pixel face and a regular sans become the
 * engine's two embedded fonts.
 */
#include "tools/assetgen/FontFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/assetgen/AssetSink.h"

namespace assetgen {

// The candidates are tried in order and the first existing regular file wins, so later paths serve
// only as fallbacks.
std::string FontFiles::find(const std::vector<std::string>& candidates) {
    for (const auto& path : candidates)
        if (std::filesystem::is_regular_file(path)) return path;
    // The message names only the first candidate tried.
    throw std::runtime_error(
        "no font file found (install fonts-liberation, fonts-dejavu-core and fonts-atarismall); tried " +
        candidates.front());
}

std::string FontFiles::boldSans() {
    return find({"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                 "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
}

std::string FontFiles::pixel() {
    return find({"/usr/share/fonts/truetype/fonts-atarismall/AtariSmall.ttf",
                 "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"});
}

std::string FontFiles::regularSans() {
    return find({"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                 "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
}

std::vector<std::uint8_t> FontFiles::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // The whole file is read as bytes, with no decoding.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each read throws if its file cannot be opened, and that aborts this family's output.
void FontFiles::make(AssetSink& sink) {
    sink.font("assets/m23.ttf", read(boldSans()));
    sink.embedded("font_kestrel_system__KsAssets_FontDefault.ttf", read(pixel()));
    sink.embedded("font_kestrel_system__KsAssets_FontDebugger.ttf", read(regularSans()));
}

}  // namespace assetgen
