#pragma once

#include <cstddef>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {

class BitmapData;
class Graphics;

// One surface and a numbered list of rectangles of it ("tiles"), each with a centre point,
// drawn in batches from arrays of numbers.
class Tilesheet : public Object {
public:
    static constexpr int TILE_SCALE = 0x0001;
    static constexpr int TILE_ROTATION = 0x0002;
    static constexpr int TILE_RGB = 0x0004;
    static constexpr int TILE_ALPHA = 0x0008;
    static constexpr int TILE_TRANS_2x2 = 0x0010;
    static constexpr int TILE_BLEND_NORMAL = 0x00000000;
    static constexpr int TILE_BLEND_ADD = 0x00010000;
    static constexpr int TILE_BLEND_MULTIPLY = 0x00020000;
    static constexpr int TILE_BLEND_SCREEN = 0x00040000;

    explicit Tilesheet(const Ref<BitmapData>& image);

    const Ref<BitmapData>& get_bitmapData() const { return _bitmap; }
    int get_numTiles() const { return static_cast<int>(_rects.size()); }

    // Registers a tile and returns its id: 0, 1, 2, ... in the order of registration. The
    // centre point is relative to the rectangle's corner; absent, it is (0, 0).
    virtual int addTileRect(const Rectangle& rectangle, const Point* centerPoint = nullptr);

    // Draws tiles into `graphics`. Per tile, in this order: x, y, tile id; with TILE_SCALE a
    // scale, with TILE_ROTATION an angle in radians (both ignored with TILE_TRANS_2x2, which
    // gives a, b, c, d instead); with TILE_RGB red, green, blue multipliers; with TILE_ALPHA
    // an alpha. The tile's centre point is drawn at (x, y). `count` is the number of values
    // to read (-1: all of them); an incomplete last tile and unknown ids are skipped.
    // One TILE_BLEND_* value may be ORed into the flags.
    virtual void drawTiles(Graphics& graphics, const double* data, std::size_t length,
                           bool smooth = false, int flags = 0, int count = -1);
    template <typename Container>
    void drawTiles(Graphics& graphics, const Container& data, bool smooth = false, int flags = 0,
                   int count = -1) {
        drawTiles(graphics, data.data(), data.size(), smooth, flags, count);
    }

    // The tile's rectangle, centre point, and its rectangle in 0..1 texture units
    // (left, top, right, bottom). Unknown ids give empty values.
    virtual Point getTileCenter(int id) const;
    virtual Rectangle getTileRect(int id) const;
    virtual Rectangle getTileUVs(int id) const;

    bool hasTile(int id) const { return id >= 0 && id < get_numTiles(); }

private:
    Ref<BitmapData> _bitmap;
    std::vector<Rectangle> _rects;
    std::vector<Point> _centers;
};

}  // namespace platform
