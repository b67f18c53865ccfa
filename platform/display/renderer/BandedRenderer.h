#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/display/renderer/PixelRect.h"
#include "platform/display/renderer/RenderList.h"
#include "platform/display/renderer/TileBins.h"

namespace platform {

class BitmapData;
class SoftwareRenderer;
class WorkerPool;

// Rasterises a recorded list in horizontal bands, a few per thread (taken as threads finish),
// on a pool of threads that lives as long as the renderer. Every band writes only its own rows,
// and the software renderer's result for a pixel does not depend on the band it is drawn in, so
// the picture is the same bit for bit whatever the thread count. Bands are cut where the
// recorded work (the rows each command spans, times its width) is split evenly, not by row
// count. The tiles of tile batches are placed once per frame, on all threads, and each band
// draws only those that reach it.
//
// Occlusion: on an opaque target each band starts at the last command that overwrites the
// whole band with fully opaque pixels (an unrotated bitmap or tile from a fully opaque bitmap
// at alpha 1 with the normal blend, or a solid opaque axis-aligned rectangle fill); what lies
// below is not drawn, the frame clear included.
class BandedRenderer {
public:
    // The number of threads new renderers use: the one set here (the program's --threads),
    // else KS_THREADS from the environment, else the machine's cores, at most kDefaultCap. A
    // KS_THREADS that parseThreads refuses is ignored with a warning on standard error.
    static int defaultThreads();
    static void setDefaultThreads(int threads);
    static constexpr int kDefaultCap = 8;
    // A thread count written as text: a whole number from 1 to 256 in digits and nothing else
    // (no blank, no sign); nothing otherwise.
    static std::optional<int> parseThreads(std::string_view text);

    BandedRenderer();
    explicit BandedRenderer(int threads);
    ~BandedRenderer();

    // The threads it draws on: those asked for, or fewer when the system would not start them
    // all (said once on standard error), the calling thread at least.
    int threads() const { return _threads; }
    void setThreads(int threads);

    void render(const RenderList& list, BitmapData& target);
    // Renders the commands first .. last - 1 (GL views are skipped). With `clear`, every band
    // is first filled with that colour, unless a command covers the band.
    void render(const RenderList& list, std::size_t first, std::size_t last, BitmapData& target,
                std::optional<std::uint32_t> clear = std::nullopt);

private:
    // One horizontal strip and where its drawing starts.
    struct Band {
        PixelRect rect;
        std::size_t first = 0;      // the first command drawn
        std::size_t firstPart = 0;  // the first part of that command drawn
        std::size_t firstTile = 0;  // the first tile of that part drawn
        bool clear = false;         // whether the band is cleared first
    };
    // The pixels a command overwrites completely whatever lies below (possibly none).
    struct Cover {
        std::size_t command;
        std::size_t part;
        std::size_t tile;
        PixelRect rect;
    };

    void cutBands(const RenderList& list, std::size_t first, std::size_t last,
                  const BitmapData& target, int count);
    // Adds the work of drawing `box` within `frame` (the part of the target it may touch).
    void addWork(const PixelRect& box, const PixelRect& frame);
    void addRowWork(const PixelRect& drawn);
    void findCovers(const RenderList& list, std::size_t first, std::size_t last, int width);
    void addCover(std::size_t command, std::size_t part, std::size_t tile, const PixelRect& rect,
                  int width);
    void startBands(std::size_t first, bool clear);
    void drawBand(const RenderList& list, std::size_t last, BitmapData& target, const Band& band,
                  std::optional<std::uint32_t> clear);

    int _askedThreads = 0;
    int _threads = 1;
    std::unique_ptr<WorkerPool> _pool;
    std::vector<std::unique_ptr<SoftwareRenderer>> _renderers;  // one per band
    std::vector<Band> _bands;
    std::vector<Cover> _covers;
    std::vector<std::int64_t> _rowWork;  // per row: work starting minus work ending there
    TileBins _tiles;                     // the tile batches' tiles, sorted into the bands
    std::vector<PixelRect> _bandRects;
};

}  // namespace platform
