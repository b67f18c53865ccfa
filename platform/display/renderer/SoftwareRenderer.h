#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/list/GraphicsCommand.h"
#include "platform/display/renderer/PathRasterizer.h"
#include "platform/display/renderer/PixelRect.h"
#include "platform/display/renderer/RenderList.h"

namespace platform {

class BitmapData;
class TileBins;
struct RasterTarget;
struct TexturedQuad;

// Rasterises a RenderList into a bitmap, on the CPU, deterministically.
//
// Pixel rules: target pixel (x, y) is covered by the square [x, x+1) x [y, y+1) and sampled at
// its centre (x + 0.5, y + 0.5). Bitmaps and tiles map that centre back into the source;
// without smoothing the source pixel whose square holds it is taken (nearest), with
// smoothing the four nearest source pixels are mixed bilinearly (clamped at the tile's or
// bitmap's edges). A bitmap or tile covers the pixels whose centres fall inside it; vector
// fills and lines are anti-aliased by exact area coverage. Blending is done in 8-bit
// integer arithmetic on non-premultiplied pixels.
class SoftwareRenderer {
public:
    SoftwareRenderer();
    ~SoftwareRenderer();

    void render(const RenderList& list, BitmapData& target);
    // Renders only the pixels inside `band` (a horizontal strip for a worker, say).
    void render(const RenderList& list, BitmapData& target, const PixelRect& band);
    // Renders the commands first .. last - 1 of the list. GL views are not drawn here. Of the
    // command `first` (a drawing), only its parts from `firstPart` on are drawn, and of that
    // part (a tile batch) only its tiles from `firstTile` on. With `bins`, the tile batches'
    // tiles are the ones sorted into band `binBand` there (placed for this list and target).
    void render(const RenderList& list, std::size_t first, std::size_t last, BitmapData& target,
                const PixelRect& band, std::size_t firstPart = 0, std::size_t firstTile = 0,
                const TileBins* bins = nullptr, int binBand = 0);

    // Where a tile of a batch lands: the source pixels of its rectangle cut to the sheet
    // (x0, y0, width, height) and the matrix from them to target pixels.
    struct TilePlacement {
        int x0 = 0, y0 = 0, width = 0, height = 0;
        Matrix toTarget;
    };
    // False when the tile's rectangle lies outside the sheet's `sheetWidth` x `sheetHeight`.
    static bool placeTile(const GraphicsCommand& gc, const TileInstance& t, const Matrix& world,
                          int sheetWidth, int sheetHeight, TilePlacement& out);
    // Whether a transformed contour is an axis-aligned rectangle; its box is left, top,
    // right, bottom. A solid fill of one such contour is drawn as a plain rectangle.
    static bool axisAlignedRectangle(const std::vector<PathRasterizer::Vec>& points, double box[4]);

private:
    void drawBitmap(const BitmapData& source, const RenderState& state, bool smooth,
                    const RasterTarget& out);
    // The batch's tiles from `firstTile` on; with `bins`, only those sorted into the band.
    void drawTiles(const GraphicsCommand& gc, const RenderState& state, bool forceSmooth,
                   const RasterTarget& out, std::size_t firstTile, const TileBins* bins,
                   int binBand, std::size_t command, std::size_t part);
    static void drawTile(TexturedQuad& quad, const std::uint32_t* sheetPixels,
                         const TileInstance& t, const TilePlacement& place,
                         const RenderState& state, const RasterTarget& out);
    void drawFill(const GraphicsCommand& gc, const RenderState& state, const RasterTarget& out);
    void drawStroke(const GraphicsCommand& gc, const RenderState& state, const RasterTarget& out);
    // Puts the contours in target pixels into the scratch contours and returns the target
    // pixels they touch (plus `margin`), limited to `clip`.
    PixelRect transformContours(const std::vector<Contour>& contours, const Matrix& m,
                                double margin, const PixelRect& clip);
    // A solid axis-aligned rectangle, drawn directly (the camera background every frame).
    void fillRectangle(const double box[4], std::uint32_t argb, const PixelRect& region,
                       const RenderState& state, const RasterTarget& out);
    // `n` target pixels under one source pixel (its alpha included).
    static void blendConstant(std::uint32_t* dst, int n, std::uint32_t src, int fast,
                              BlendMode mode, bool opaque);
    // Paints the prepared fill through the coverage mask of `region`.
    void compositeMask(const PixelRect& region, const RenderState& state, const RasterTarget& out);
    // Lays `n` painted pixels with their coverage onto the target, with the fast blend loop
    // `fast` when there is one.
    static void compositeRun(std::uint32_t* dst, const std::uint8_t* cover,
                             const std::uint32_t* paint, int n, int fast, BlendMode mode,
                             bool opaque);

    struct Scratch;
    std::unique_ptr<Scratch> _scratch;
};

}  // namespace platform
