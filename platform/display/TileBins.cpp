/*
 * Collects each frame's placed tiles by batch and sorts their indices into row bands. beginBatch
 * opens an empty index range at the end of _placed, and add appends a tile and extends the last
 * batch. sortInto fills an ascending index list per band through a row-to-band table. tilesOf
 * finds a batch by binary search on (command, part) and cuts that batch's index range out of one
 * band's list, so batches must be begun in ascending (command, part) order and add needs a batch
 * already begun.
 */
#include "platform/display/TileBins.h"

#include <algorithm>

namespace platform {

void TileBins::clear() {
    _placed.clear();
    _batches.clear();
    for (auto& band : _bands) band.clear();
}

void TileBins::beginBatch(std::size_t command, std::size_t part) {
    const auto start = static_cast<std::uint32_t>(_placed.size());
    _batches.push_back({command, part, start, start});
}

void TileBins::add(std::uint32_t tile, const SoftwareRenderer::TilePlacement& place, int rowTop,
                   int rowBottom) {
    _placed.push_back({place, tile, rowTop, rowBottom});
    _batches.back().end = static_cast<std::uint32_t>(_placed.size());
}

void TileBins::sortInto(const std::vector<PixelRect>& bands) {
    // Grows but never shrinks, so band storage from earlier frames is reused; any surplus bands
    // are cleared and stay empty.
    if (_bands.size() < bands.size()) _bands.resize(bands.size());
    for (auto& band : _bands) band.clear();
    if (bands.empty()) return;
    // The band of each row, so that a tile finds its first band in one look.
    const int top = bands.front().y0, bottom = bands.back().y1;
    std::vector<int>& bandOfRow = _bandOfRow;
    // Bands lie back to back from the first band's top, so this holds one entry per row; for
    // example, bands at rows 0..64 and 64..128 give 128 entries.
    bandOfRow.resize(static_cast<std::size_t>(std::max(bottom - top, 0)));
    for (std::size_t k = 0; k < bands.size(); ++k)
        for (int y = bands[k].y0; y < bands[k].y1; ++y) bandOfRow[static_cast<std::size_t>(y - top)] = static_cast<int>(k);
    for (std::uint32_t i = 0; i < _placed.size(); ++i) {
        // Clamped to the banded rows, so a tile lying wholly above or below them joins no band.
        const int y0 = std::max(_placed[i].rowTop, top), y1 = std::min(_placed[i].rowBottom, bottom);
        if (y0 >= y1) continue;
        const int last = bandOfRow[static_cast<std::size_t>(y1 - 1 - top)];
        // Tiles are visited in increasing i, which keeps every band's list ascending, as the
        // lower_bound calls in tilesOf require.
        for (int k = bandOfRow[static_cast<std::size_t>(y0 - top)]; k <= last; ++k)
            _bands[static_cast<std::size_t>(k)].push_back(i);
    }
}

TileBins::Span TileBins::tilesOf(int band, std::size_t command, std::size_t part) const {
    const auto batch = std::lower_bound(_batches.begin(), _batches.end(), std::pair(command, part),
                                        [](const Batch& b, const std::pair<std::size_t, std::size_t>& key) {
                                            return std::pair(b.command, b.part) < key;
                                        });
    // An unknown (command, part) gives an empty span rather than another batch's tiles.
    if (batch == _batches.end() || batch->command != command || batch->part != part) return {};
    const std::vector<std::uint32_t>& tiles = _bands[static_cast<std::size_t>(band)];
    // A batch's tiles are the contiguous indices [begin, end), and in an ascending list they form
    // one contiguous slice.
    const std::uint32_t* first = std::lower_bound(tiles.data(), tiles.data() + tiles.size(), batch->begin);
    const std::uint32_t* last = std::lower_bound(first, tiles.data() + tiles.size(), batch->end);
    return {first, last};
}

}  // namespace platform
