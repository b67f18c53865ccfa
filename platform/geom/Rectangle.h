#pragma once

#include <string>

#include "platform/geom/Point.h"
#include "platform/runtime/Object.h"

namespace platform {

// An axis-aligned rectangle: top-left corner (x, y) and size. A negative or zero size is empty.
class Rectangle : public Object {
public:
    // Makes the class known by name; run once by the boot.
    static void registerClass();

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x, double y, double width, double height)
        : x(x), y(y), width(width), height(height) {}

    double get_left() const { return x; }
    void set_left(double v) { width -= v - x, x = v; }
    double get_right() const { return x + width; }
    void set_right(double v) { width = v - x; }
    double get_top() const { return y; }
    void set_top(double v) { height -= v - y, y = v; }
    double get_bottom() const { return y + height; }
    void set_bottom(double v) { height = v - y; }
    Point get_topLeft() const { return Point(x, y); }
    Point get_bottomRight() const { return Point(x + width, y + height); }
    Point get_size() const { return Point(width, height); }

    Rectangle clone() const { return Rectangle(x, y, width, height); }
    void copyFrom(const Rectangle& r) { setTo(r.x, r.y, r.width, r.height); }
    void setTo(double nx, double ny, double w, double h) { x = nx, y = ny, width = w, height = h; }
    bool equals(const Rectangle& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    void setEmpty() { setTo(0, 0, 0, 0); }

    // Left and top edges are inside, right and bottom edges outside.
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    bool intersects(const Rectangle& r) const;
    // The common area, or an all-zero rectangle when there is none.
    Rectangle intersection(const Rectangle& r) const;
    // The smallest rectangle holding both; an empty operand is ignored.
    Rectangle union_(const Rectangle& r) const;

    void offset(double dx, double dy) { x += dx, y += dy; }
    void offsetPoint(const Point& p) { offset(p.x, p.y); }
    void inflate(double dx, double dy) { x -= dx, y -= dy, width += 2 * dx, height += 2 * dy; }
    void inflatePoint(const Point& p) { inflate(p.x, p.y); }

    std::string toString() const override;
};

}  // namespace platform
