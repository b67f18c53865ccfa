/*
 * Checks platform::Rectangle's area operations. It also checks containment, where the right and
 * bottom edges fall outside the rectangle, and the edge setters, which move one edge while the
 * opposite one stays put.
 */
#include <gtest/gtest.h>

#include "platform/geom/Rectangle.h"

using platform::Rectangle;

TEST(RectangleTest, IntersectionAndUnion) {
    const Rectangle a(0, 0, 10, 10), b(5, 6, 10, 10);
    // The overlap runs over x 5..10 and y 6..10, giving (5,6,5,4); the union reaches x 15 and y
    // 16.
    EXPECT_TRUE(a.intersection(b).equals(Rectangle(5, 6, 5, 4)));
    EXPECT_TRUE(a.union_(b).equals(Rectangle(0, 0, 15, 16)));
    // Touching edges share no area.
    EXPECT_TRUE(a.intersection(Rectangle(10, 0, 5, 5)).isEmpty());
    EXPECT_FALSE(a.intersects(Rectangle(10, 0, 5, 5)));
    // A default rectangle adds nothing to a union.
    EXPECT_TRUE(a.union_(Rectangle()).equals(a));
}

TEST(RectangleTest, ContainsKeepsLeftTopEdgesOnly) {
    const Rectangle r(1, 2, 3, 4);
    EXPECT_TRUE(r.contains(1, 2));
    // The right edge is 1+3 = 4 and the bottom edge is 2+4 = 6; both lie outside.
    EXPECT_FALSE(r.contains(4, 2));
    EXPECT_FALSE(r.contains(1, 6));
    EXPECT_TRUE(r.containsRect(Rectangle(1, 2, 3, 4)));
    // A width of 3.5 reaches 4.5, past the right edge at 4.
    EXPECT_FALSE(r.containsRect(Rectangle(1, 2, 3.5, 4)));
}

TEST(RectangleTest, EdgeSettersKeepTheOppositeEdge) {
    Rectangle r(10, 10, 20, 20);
    // Moving the left edge to 15 keeps the right edge at 30, so the width drops to 15; the top at
    // 5 keeps the bottom at 30, so the height becomes 25.
    r.set_left(15);
    r.set_top(5);
    EXPECT_TRUE(r.equals(Rectangle(15, 5, 15, 25)));
    r.set_right(40);
    r.set_bottom(10);
    EXPECT_TRUE(r.equals(Rectangle(15, 5, 25, 5)));
    EXPECT_EQ(r.toString(), "(x=15, y=5, w=25, h=5)");
}
