/*
 * Builds one review image of every picture in the sink and writes it as a PNG file at path. The
 * pictures are sorted by name, enlarged if small or shrunk if too wide, then packed left to right
 * onto shelves of a 1800 px wide sheet. A first pass computes every placement, so the sheet height
 * is known before the canvas is made. The second pass draws each picture over a checkerboard with
 * its name above.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <fstream>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/FontFiles.h"
#include "tools/assetgen/PngFile.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

namespace {

constexpr int kSheetWidth = 1800;
constexpr int kGap = 12;
constexpr int kLabel = 16;

// Checkerboard, so transparent and light parts both show.
Rgba checker(int x, int y) {
    // 8 px squares in two alternating greys.
    return ((x / 8 + y / 8) % 2) ? Rgba::hex(0x5A6470) : Rgba::hex(0x7A8590);
}

struct Placement {
    // This points into the sink's own pictures, so the sink must outlive the placements.
    const Canvas* picture;
    std::string name;
    int x, y;
    float scale;
};

}  // namespace

void ContactSheet::write(const AssetSink& sink, const std::string& path) {
    // Shelf packing: pictures left to right, small ones enlarged so they can be judged.
    std::vector<Placement> placements;
    const TextRenderer label(FontFiles::regularSans());
    int x = kGap, y = kGap, shelf = 0;
    // In name order: the generators finish in any order.
    std::vector<std::pair<std::string, const Canvas*>> pictures;
    for (const auto& [name, picture] : sink.pictures()) pictures.emplace_back(name, &picture);
    // The pairs sort by name, which fixes the layout whatever order the generators finished in.
    std::sort(pictures.begin(), pictures.end());
    for (const auto& [name, pointer] : pictures) {
        const Canvas& picture = *pointer;
        float scale = 1;
        const int longest = std::max(picture.width(), picture.height());
        // For example, a 32 by 32 icon is drawn at 128 by 128, and a 100 by 60 picture at 200 by
        // 120.
        if (longest <= 40) scale = 4;
        else if (longest <= 120) scale = 2;
        // A picture wider than 1776 px is shrunk to fit; for example, a 3552 px wide one gets
        // scale 0.5.
        if (picture.width() * scale > kSheetWidth - 2 * kGap)
            scale = static_cast<float>(kSheetWidth - 2 * kGap) / picture.width();
        // A cell is as wide as its picture or its label, whichever is wider.
        const int w =
            std::max(static_cast<int>(picture.width() * scale), label.render(name, 12).width);
        const int h = static_cast<int>(picture.height() * scale) + kLabel;
        // A cell that would overrun the right margin starts a new shelf. That shelf goes below the
        // tallest cell of the previous one.
        if (x + w > kSheetWidth - kGap) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        placements.push_back({&picture, name, x, y, scale});
        x += w + kGap;
        shelf = std::max(shelf, h);
    }
    // The height covers the last shelf plus a bottom gap.
    Canvas sheet(kSheetWidth, y + shelf + kGap);
    sheet.clear(Rgba::hex(0x202428));
    for (const auto& p : placements) {
        const int w = static_cast<int>(p.picture->width() * p.scale),
                  h = static_cast<int>(p.picture->height() * p.scale);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) sheet.blend(p.x + i, p.y + kLabel + j, checker(i, j));
        sheet.draw(*p.picture, static_cast<float>(p.x), static_cast<float>(p.y + kLabel), p.scale);
        TextRenderer::paint(sheet, label.render(p.name, 12), static_cast<float>(p.x),
                            static_cast<float>(p.y), Canvas::solid(Rgba::hex(0xFFFFFF)));
    }
    const auto bytes = PngFile::encode(sheet);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace assetgen
