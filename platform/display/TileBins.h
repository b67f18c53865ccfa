#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/PixelRect.h"
#include "platform/display/SoftwareRenderer.h"

namespace platform {

// The tiles of a frame's tile batches, each placed once when the frame is planned and sorted
// into the bands whose rows it may touch. A band then visits only its own tiles, where it
// would otherwise place and test every tile of every batch.
class TileBins {
public:
    struct Placed {
        SoftwareRenderer::TilePlacement place;
        std::uint32_t tile = 0;        // its index in the batch
        int rowTop = 0, rowBottom = 0;  // the target rows it may touch, top included
    };
    // The placed tiles of one batch, in drawing order, at a band: indices into placed().
    struct Span {
        const std::uint32_t* begin = nullptr;
        const std::uint32_t* end = nullptr;
    };

    // Forgets the last frame's tiles (keeping the storage).
    void clear();
    // Tiles added from here on belong to part `part` of command `command`; batches are begun
    // in drawing order.
    void beginBatch(std::size_t command, std::size_t part);
    void add(std::uint32_t tile, const SoftwareRenderer::TilePlacement& place, int rowTop, int rowBottom);
    // Sorts the tiles into bands: the strips of rows `bands` gives, top to bottom, back to back.
    void sortInto(const std::vector<PixelRect>& bands);

    bool empty() const { return _batches.empty(); }
    const Placed& placed(std::uint32_t index) const { return _placed[index]; }
    // The tiles of part `part` of command `command` that band `band` draws, in drawing order.
    Span tilesOf(int band, std::size_t command, std::size_t part) const;

private:
    struct Batch {
        std::size_t command, part;
        std::uint32_t begin, end;  // its tiles in _placed
    };

    std::vector<Placed> _placed;
    std::vector<Batch> _batches;
    std::vector<std::vector<std::uint32_t>> _bands;  // per band: indices into _placed, ascending
    std::vector<int> _bandOfRow;
};

}  // namespace platform
