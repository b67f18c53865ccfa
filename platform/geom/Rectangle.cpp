/*
 * Implements the Rectangle tests and combinations, which compare edges with right = x + width and
 * bottom = y + height, and registers the four fields by name.
 */
#include "platform/geom/Rectangle.h"

#include <algorithm>

#include "platform/geom/GeomText.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

bool Rectangle::containsRect(const Rectangle& r) const {
    // An empty r is never contained, even when its corner lies inside this rectangle.
    if (r.isEmpty()) return false;
    return r.x >= x && r.y >= y && r.get_right() <= get_right() && r.get_bottom() <= get_bottom();
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& r) const {
    const double left = std::max(x, r.x);
    const double top = std::max(y, r.y);
    const double right = std::min(get_right(), r.get_right());
    const double bottom = std::min(get_bottom(), r.get_bottom());
    // Edges that only touch give no area. For (0, 0, 10, 10) and (10, 0, 5, 5), left = right = 10,
    // so the result is empty and intersects returns false.
    if (right <= left || bottom <= top) return Rectangle();
    return Rectangle(left, top, right - left, bottom - top);
}

Rectangle Rectangle::union_(const Rectangle& r) const {
    // Skipping empty operands stops a zero-size rectangle at the origin from stretching the union
    // out to (0, 0).
    if (isEmpty()) return r.clone();
    if (r.isEmpty()) return clone();
    const double left = std::min(x, r.x);
    const double top = std::min(y, r.y);
    return Rectangle(left, top, std::max(get_right(), r.get_right()) - left,
                     std::max(get_bottom(), r.get_bottom()) - top);
}

std::string Rectangle::toString() const {
    return "(x=" + GeomText::number(x) + ", y=" + GeomText::number(y) +
           ", w=" + GeomText::number(width) + ", h=" + GeomText::number(height) + ")";
}

void Rectangle::registerClass() {
    ClassInfo::define<Rectangle>("platform.geom.Rectangle")
        .field("x", &Rectangle::x)
        .field("y", &Rectangle::y)
        .field("width", &Rectangle::width)
        .field("height", &Rectangle::height);
}

}  // namespace platform
