/*
 * Stores each tile's rectangle and centre point in two parallel vectors indexed by tile id.
 * addTileRect always appends to both, so one index finds both values. Every lookup checks hasTile
 * first and gives an empty value for an unknown id. Drawing is handed to Graphics.
 */
#include "platform/display/list/Tilesheet.h"

#include <algorithm>
#include <cmath>

#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Graphics.h"

namespace platform {

Tilesheet::Tilesheet(const Ref<BitmapData>& image) : _bitmap(image) {}

int Tilesheet::addTileRect(const Rectangle& rectangle, const Point* centerPoint) {
    _rects.push_back(rectangle.clone());
    _centers.push_back(centerPoint ? centerPoint->clone() : Point());
    return static_cast<int>(_rects.size()) - 1;
}

void Tilesheet::drawTiles(Graphics& graphics, const double* data, std::size_t length, bool smooth,
                          int flags, int count) {
    graphics.drawTiles(Ref<Tilesheet>(this), data, length, smooth, flags, count);
}

Point Tilesheet::getTileCenter(int id) const {
    return hasTile(id) ? _centers[id].clone() : Point();
}

Rectangle Tilesheet::getTileRect(int id) const {
    return hasTile(id) ? _rects[id].clone() : Rectangle();
}

Rectangle Tilesheet::getTileUVs(int id) const {
    if (!hasTile(id) || !_bitmap || _bitmap->get_width() == 0 || _bitmap->get_height() == 0)
        return Rectangle();
    const Rectangle& r = _rects[id];
    const double w = _bitmap->get_width(), h = _bitmap->get_height();
    // The result holds right and bottom, not width and height, in its last two places. For
    // example, a 32x16 rectangle at (32, 0) on a 128x64 bitmap gives (0.25, 0, 0.5, 0.25).
    return Rectangle(r.x / w, r.y / h, r.get_right() / w, r.get_bottom() / h);
}

}  // namespace platform
