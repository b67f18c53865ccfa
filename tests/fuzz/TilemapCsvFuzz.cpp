// Feeds arbitrary text to the tilemap's CSV grid reader, the way a damaged or hostile map file
// reaches loadMapFromCSV. Every input must give either a refusal for a map above the cell limit
// or a regular grid: width x height cells, none negative, and a width fixed by the first row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/extras/tile/KsTilemapCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kestrel::KsTilemapCsv::Grid grid;
    std::int64_t cells = 0;
    if (!kestrel::KsTilemapCsv::read(text, grid, cells)) {
        if (cells <= kestrel::KsTilemapCsv::MAX_CELLS) std::abort();
        return 0;
    }
    if (grid.width < 1 || grid.height < 1) std::abort();
    if (static_cast<std::int64_t>(grid.data.size()) != std::int64_t{grid.width} * grid.height)
        std::abort();
    for (int value : grid.data) {
        if (value < 0) std::abort();
    }
    return 0;
}
