#include "platform/display/renderer/TileBins.h"

#include <algorithm>
#include <utility>

#include "platform/display/list/GraphicsCommand.h"
#include "platform/runtime/Assert.h"

namespace platform {

namespace {

// Tiles placed by one piece of work: enough that handing a piece out costs little beside it.
constexpr std::uint32_t kTilesPerPiece = 256;

}  // namespace

void TileBins::clear() {
    _count = 0;
    _batches.clear();
    _pieces.clear();
    for (auto& band : _bands) band.clear();
}

void TileBins::addBatch(std::size_t command, std::size_t part, const GraphicsCommand& gc,
                        const Matrix& world, const PixelRect& clip, int sheetWidth,
                        int sheetHeight) {
    // tilesOf finds a batch by binary search: batches come in drawing order, each part once.
    KS_ASSERT(_batches.empty() ||
              std::pair(_batches.back().command, _batches.back().part) < std::pair(command, part));
    const auto begin = _count;
    KS_ASSERT(gc.tiles.size() <= std::uint64_t{UINT32_MAX} - begin);  // indices fit 32 bits
    const auto end = static_cast<std::uint32_t>(begin + gc.tiles.size());
    _count = end;
    const auto batch = static_cast<std::uint32_t>(_batches.size());
    _batches.push_back(
        {command, part, begin, end, &gc, world.clone(), clip, sheetWidth, sheetHeight});
    if (_placed.size() < end) _placed.resize(end);  // kept from frame to frame
    for (std::uint32_t first = begin; first < end; first += kTilesPerPiece)
        _pieces.push_back({batch, first, std::min(end, first + kTilesPerPiece)});
}

void TileBins::place(int piece) {
    KS_ASSERT(piece >= 0 && static_cast<std::size_t>(piece) < _pieces.size());
    const Piece& p = _pieces[static_cast<std::size_t>(piece)];
    const Batch& batch = _batches[p.batch];
    // The piece's tiles lie in its batch's range of _placed and of the batch's tiles.
    KS_ASSERT(batch.begin <= p.begin && p.end <= batch.end && batch.end <= _placed.size());
    KS_ASSERT(batch.end - batch.begin == batch.gc->tiles.size());
    for (std::uint32_t i = p.begin; i < p.end; ++i) {
        Placed& placed = _placed[i];
        placed.tile = i - batch.begin;
        placed.drawn = {};
        if (SoftwareRenderer::placeTile(*batch.gc, batch.gc->tiles[placed.tile], batch.world,
                                        batch.sheetWidth, batch.sheetHeight, placed.place))
            placed.drawn = PixelRect::touchedBy(placed.place.toTarget, 0, 0, placed.place.width,
                                                placed.place.height)
                               .intersect(batch.clip);
    }
}

void TileBins::sortInto(const std::vector<PixelRect>& bands) {
    if (_bands.size() < bands.size()) _bands.resize(bands.size());
    for (auto& band : _bands) band.clear();
    if (bands.empty()) return;
    // The band of each row, so that a tile finds its bands in one look.
    const int top = bands.front().y0, bottom = bands.back().y1;
    _bandOfRow.resize(static_cast<std::size_t>(std::max(bottom - top, 0)));
    for (std::size_t k = 0; k < bands.size(); ++k) {
        // Back to back and top to bottom, so that every row of the span has its band.
        KS_ASSERT(k == 0 || bands[k].y0 == bands[k - 1].y1);
        KS_ASSERT(bands[k].y0 < bands[k].y1);
        for (int y = bands[k].y0; y < bands[k].y1; ++y)
            _bandOfRow[static_cast<std::size_t>(y - top)] = static_cast<int>(k);
    }
    for (std::uint32_t i = 0; i < _count; ++i) {
        const PixelRect& drawn = _placed[i].drawn;
        if (drawn.isEmpty()) continue;
        const int y0 = std::max(drawn.y0, top), y1 = std::min(drawn.y1, bottom);
        if (y0 >= y1) continue;
        const int last = _bandOfRow[static_cast<std::size_t>(y1 - 1 - top)];
        for (int k = _bandOfRow[static_cast<std::size_t>(y0 - top)]; k <= last; ++k)
            _bands[static_cast<std::size_t>(k)].push_back(i);
    }
}

TileBins::Span TileBins::tilesOf(int band, std::size_t command, std::size_t part) const {
    KS_ASSERT(band >= 0 && static_cast<std::size_t>(band) < _bands.size());
    const auto key = std::pair(command, part);
    const auto batch = std::lower_bound(
        _batches.begin(), _batches.end(), key,
        [](const Batch& b, const auto& k) { return std::pair(b.command, b.part) < k; });
    if (batch == _batches.end() || batch->command != command || batch->part != part) return {};
    const std::vector<std::uint32_t>& tiles = _bands[static_cast<std::size_t>(band)];
    const std::uint32_t* first =
        std::lower_bound(tiles.data(), tiles.data() + tiles.size(), batch->begin);
    const std::uint32_t* last = std::lower_bound(first, tiles.data() + tiles.size(), batch->end);
    return {first, last};
}

}  // namespace platform
