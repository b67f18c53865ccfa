#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/renderer/PixelRect.h"
#include "platform/display/renderer/SoftwareRenderer.h"
#include "platform/geom/Matrix.h"

namespace platform {

struct GraphicsCommand;

// The tiles of a frame's tile batches, each placed once when the frame is planned and sorted
// into the bands whose rows it may touch. A band then visits only its own tiles, where it
// would otherwise place and test every tile of every batch.
//
// Planning a frame: addBatch for every batch, in drawing order; place(piece) for every piece
// (on any threads, each piece once); then the bins, iterated, give where each tile is drawn, and
// sortInto the bands.
class TileBins {
public:
    struct Placed {
        SoftwareRenderer::TilePlacement place;
        std::uint32_t tile = 0;  // its index in the batch
        PixelRect drawn;         // the target pixels it may touch (empty: none)
    };
    // The placed tiles of one batch, in drawing order, at a band: indices into placed().
    struct Span {
        const std::uint32_t* begin = nullptr;
        const std::uint32_t* end = nullptr;
    };

    // Forgets the last frame's tiles (keeping the storage).
    void clear();
    // The tiles of `gc`, part `part` of command `command`, seen through `world` and drawn
    // within `clip`, on a sheet of `sheetWidth` x `sheetHeight`. The batch is read when
    // placed, so it must stay unchanged until then.
    void addBatch(std::size_t command, std::size_t part, const GraphicsCommand& gc,
                  const Matrix& world, const PixelRect& clip, int sheetWidth, int sheetHeight);
    // Placing is cut into pieces of a few hundred tiles that may run on different threads.
    int pieces() const { return static_cast<int>(_pieces.size()); }
    void place(int piece);
    // The tiles of every batch, batch after batch.
    const Placed* begin() const { return _placed.data(); }
    const Placed* end() const { return _placed.data() + _count; }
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
        const GraphicsCommand* gc;
        Matrix world;
        PixelRect clip;
        int sheetWidth, sheetHeight;
    };
    struct Piece {
        std::uint32_t batch, begin, end;  // tiles begin .. end - 1 of _placed
    };

    std::vector<Placed> _placed;  // the first _count are this frame's
    std::uint32_t _count = 0;
    std::vector<Batch> _batches;
    std::vector<Piece> _pieces;
    std::vector<std::vector<std::uint32_t>> _bands;  // per band: indices into _placed, ascending
    std::vector<int> _bandOfRow;
};

}  // namespace platform
