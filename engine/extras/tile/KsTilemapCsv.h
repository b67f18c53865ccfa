#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrel {

// The grid reader behind KsBaseTilemap::loadMapFromCSV: rows split on "\n", cells on ",".
// The first row fixes the width; short rows and blank lines are padded with 0, cells past the
// width are ignored. It never throws on any input.
class KsTilemapCsv {
public:
    // The largest map a load accepts (4096 x 4096): a few bytes of commas and blank lines can
    // otherwise ask for billions of cells.
    static constexpr std::int64_t MAX_CELLS = 16777216;

    struct Grid {
        std::vector<int> data;
        int width = 0;
        int height = 0;
    };

    // The integer of one cell: "0x"/"0X" then hexadecimal digits, or optional blanks, an optional
    // sign and decimal digits, read up to the first character that does not fit. No digits, a
    // negative value and a hexadecimal value of 0x80000000 or more read as 0; a decimal value
    // above 2147483647 reads as 2147483647.
    static int readCell(std::string_view cell);

    // The columns and rows the text asks for, without building the grid.
    static void measure(std::string_view text, std::int64_t& width, std::int64_t& height);

    // Reads the whole text into `grid`. False, with `grid` untouched, when the map would hold
    // more than MAX_CELLS cells; `cells` then holds the size asked for.
    static bool read(std::string_view text, Grid& grid, std::int64_t& cells);

    // The text without the blanks and control characters 9 to 13 at either end.
    static std::string_view trim(std::string_view text);
};

}  // namespace kestrel
