/*
 * Parses comma-separated text into a fixed-size grid of ints without throwing. read sizes the map
 * with measure, refuses it when the cell count passes MAX_CELLS, and only then allocates. It then
 * walks rows and cells with forEachPiece and converts each kept cell with readCell. The functions
 * are static and keep no state between calls.
 */
#include "engine/extras/tile/KsTilemapCsv.h"

#include <limits>

namespace kestrel {

namespace {

constexpr std::int64_t INT_LIMIT = std::numeric_limits<int>::max();

bool isBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Calls `each` with every piece of `text` between separators (an empty text is one piece).
template <typename Each>
void forEachPiece(std::string_view text, char separator, Each&& each) {
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            each(text.substr(start));
            return;
        }
        each(text.substr(start, end - start));
        start = end + 1;
    }
}

// One more than the number of separators, so it matches forEachPiece's count: "a,,b" gives 3 and
// an empty text gives 1.
std::int64_t pieceCount(std::string_view text, char separator) {
    std::int64_t count = 1;
    for (char c : text) count += c == separator;
    return count;
}

}  // namespace

std::string_view KsTilemapCsv::trim(std::string_view text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && isBlank(text[start])) ++start;
    while (end > start && isBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

int KsTilemapCsv::readCell(std::string_view cell) {
    // Values saturate while reading so that long runs of digits never overflow.
    if (cell.size() >= 2 && cell[0] == '0' && (cell[1] == 'x' || cell[1] == 'X')) {
        std::int64_t value = 0;
        for (std::size_t i = 2; i < cell.size() && hexDigit(cell[i]) >= 0; ++i) {
            value = value * 16 + hexDigit(cell[i]);
            if (value > INT_LIMIT) return 0;  // the top bit set: a negative cell
        }
        return static_cast<int>(value);
    }
    std::size_t i = 0;
    while (i < cell.size() && isBlank(cell[i])) ++i;
    bool negative = false;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) negative = cell[i++] == '-';
    std::int64_t value = 0;
    for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i) {
        value = value * 10 + (cell[i] - '0');
        // Pinning at one past the int limit keeps value * 10 + 9 inside int64 on the next digit,
        // while the final clamp still sees the overflow.
        if (value > INT_LIMIT) value = INT_LIMIT + 1;
    }
    // A minus sign turns the cell into 0, whatever digits follow.
    if (negative) return 0;
    return static_cast<int>(value > INT_LIMIT ? INT_LIMIT : value);
}

void KsTilemapCsv::measure(std::string_view text, std::int64_t& width, std::int64_t& height) {
    text = trim(text);
    height = pieceCount(text, '\n');
    // Only the first row sets the width: "1,2,3\n4" gives height 2 and width 3, so 6 cells.
    width = pieceCount(text.substr(0, text.find('\n')), ',');
}

bool KsTilemapCsv::read(std::string_view text, Grid& grid, std::int64_t& cells) {
    std::int64_t width = 0;
    std::int64_t height = 0;
    measure(text, width, height);
    // Height is at least 1, so width never exceeds cells, and passing this check makes both casts
    // to int fit.
    cells = width * height;
    if (cells > MAX_CELLS) return false;

    Grid built;
    built.width = static_cast<int>(width);
    built.height = static_cast<int>(height);
    built.data.reserve(static_cast<std::size_t>(cells));
    // Rows come from the trimmed text, as in measure, so blank lines at either end add no rows,
    // while a blank line inside becomes a row of zeros.
    forEachPiece(trim(text), '\n', [&](std::string_view row) {
        int column = 0;
        forEachPiece(row, ',', [&](std::string_view cell) {
            if (column < built.width) built.data.push_back(readCell(cell));
            ++column;
        });
        for (; column < built.width; ++column) built.data.push_back(0);
    });
    grid = std::move(built);
    return true;
}

}  // namespace kestrel
