#pragma once

#include <string>

#include "platform/runtime/Object.h"

namespace platform {

// A 2-D position or vector. A plain value that can also be shared through Ref.
class Point : public Object {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    double x = 0;
    double y = 0;

    Point() = default;
    Point(double x, double y) : x(x), y(y) {}

    double get_length() const;

    Point add(const Point& v) const { return Point(x + v.x, y + v.y); }
    Point subtract(const Point& v) const { return Point(x - v.x, y - v.y); }
    Point clone() const { return Point(x, y); }
    void copyFrom(const Point& p) { x = p.x, y = p.y; }
    bool equals(const Point& p) const { return x == p.x && y == p.y; }
    // Scales the vector to `thickness` (nothing for the zero vector).
    void normalize(double thickness);
    void offset(double dx, double dy) { x += dx, y += dy; }
    void setTo(double nx, double ny) { x = nx, y = ny; }

    static double distance(const Point& a, const Point& b);
    // The point at fraction f of the way from b to a (f = 1 gives a).
    static Point interpolate(const Point& a, const Point& b, double f);
    static Point polar(double length, double angle);

    std::string toString() const override;
};

}  // namespace platform
