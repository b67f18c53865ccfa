/*
 * Implements Point's length and normalisation, the static distance, interpolate and polar helpers,
 * and the registration of the x and y fields by name.
 */
#include "platform/geom/Point.h"

#include <cmath>

#include "platform/geom/GeomText.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

double Point::get_length() const { return std::sqrt(x * x + y * y); }

void Point::normalize(double thickness) {
    const double len = get_length();
    // A zero vector has no direction, so it is left unchanged instead of dividing by zero.
    if (len == 0) return;
    x = x / len * thickness;
    y = y / len * thickness;
}

double Point::distance(const Point& a, const Point& b) { return a.subtract(b).get_length(); }

Point Point::interpolate(const Point& a, const Point& b, double f) {
    // f = 0 gives b and f = 0.5 gives the midpoint. Values of f outside 0..1 extrapolate along the
    // same line.
    return Point(b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f);
}

Point Point::polar(double length, double angle) {
    return Point(length * std::cos(angle), length * std::sin(angle));
}

std::string Point::toString() const {
    return "(x=" + GeomText::number(x) + ", y=" + GeomText::number(y) + ")";
}

void Point::registerClass() {
    ClassInfo::define<Point>("platform.geom.Point").field("x", &Point::x).field("y", &Point::y);
}

}  // namespace platform
