// assetgen: writes the game's pictures, sounds, music, speech and fonts under <out>/assets, the
// "manifest" in <out>, and the engine's built-in blocks in <embedded>. Everything is computed
// from fixed seeds, so two runs give the same bytes.
//
//   assetgen --out DIR --embedded DIR
//   assetgen --contact-sheet FILE.png      (pictures only, composed on one sheet)
#include <cstdio>
#include <exception>
#include <string>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Generators.h"

namespace {

void usage() {
    std::fprintf(stderr, "usage: assetgen --out DIR --embedded DIR | --contact-sheet FILE.png\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, embeddedDir, sheetPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) outDir = argv[++i];
        else if (arg == "--embedded" && hasValue) embeddedDir = argv[++i];
        else if (arg == "--contact-sheet" && hasValue) sheetPath = argv[++i];
        else {
            usage();
            return 2;
        }
    }
    if (outDir.empty() && embeddedDir.empty() && sheetPath.empty()) {
        usage();
        return 2;
    }
    try {
        assetgen::AssetSink sink(outDir, embeddedDir, !outDir.empty() || !embeddedDir.empty());
        assetgen::Generators::runAll(sink);
        sink.writeManifest();
        if (!sheetPath.empty()) assetgen::ContactSheet::write(sink, sheetPath);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
