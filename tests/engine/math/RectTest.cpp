/*
 * Exercises KsRect's overlap, intersection, union, edge setters, containment, rounding, epsilon
 * equality, text and platform conversions, and its pool and weak-rectangle rules. These rectangle
 * operations do not give weak arguments back, so each weak rectangle is returned by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"

using kestrel::KsPoint;
using kestrel::KsRect;
using platform::Ref;

namespace {
void expectRect(const Ref<KsRect>& r, double x, double y, double w, double h) {
    EXPECT_EQ(r->x, x);
    EXPECT_EQ(r->y, y);
    EXPECT_EQ(r->width, w);
    EXPECT_EQ(r->height, h);
}
}  // namespace

TEST(Rect, OverlapIsStrict) {
    struct Case {
        double x, w;
        bool overlaps;
    } cases[] = {{10, 10, false}, {9.9, 10, true}, {-10, 10, false}, {NAN, 10, false}};
    Ref<KsRect> a = KsRect::get(0, 0, 10, 10);
    for (const Case& c : cases) {
        Ref<KsRect> b = KsRect::get(c.x, 0, c.w, 10);
        EXPECT_EQ(a->overlaps(b), c.overlaps) << c.x;
        b->put();
    }
    a->put();
}

TEST(Rect, IntersectionIsANewRectangleOutsideThePool) {
    Ref<KsRect> a = KsRect::get(0, 0, 10, 10);
    Ref<KsRect> other = KsRect::weak(5, 5, 10, 10);
    int pooled = KsRect::_pool().get_length();
    Ref<KsRect> overlap = a->intersection(other);
    expectRect(overlap, 5, 5, 5, 5);
    EXPECT_EQ(KsRect::_pool().get_length(), pooled);
    EXPECT_FALSE(other->_inPool);  // rectangle operations give no argument back
    // Rectangles that only touch give an empty 0, 0, 0, 0 result, and a is left unchanged.
    expectRect(a->intersection(KsRect::weak(10, 0, 10, 10)), 0, 0, 0, 0);
    expectRect(a, 0, 0, 10, 10);
    overlap->put();
    EXPECT_EQ(KsRect::_pool().get_length(), pooled + 1);  // it joins the pool when put back
    other->putWeak();
    a->put();
}

TEST(Rect, UnionGrowsTheReceiver) {
    Ref<KsRect> a = KsRect::get(0, 0, 1, 1);
    // union spans both rectangles, from (0, 0) to (6, 6). A NaN coordinate spreads into the
    // result.
    a->union_(KsRect::weak(5, 5, 1, 1));
    expectRect(a, 0, 0, 6, 6);
    a->union_(KsRect::weak(NAN, 0, 1, 1));
    EXPECT_TRUE(std::isnan(a->x));
    a->put();
}

TEST(Rect, EdgePropertiesMoveOneSide) {
    Ref<KsRect> r = KsRect::get(0, 0, 10, 10);
    // Each edge setter moves one side and keeps the opposite one. Left 2 keeps right at 10, so
    // width becomes 8. Top 1 keeps bottom at 4, so height becomes 3.
    r->set_left(2);
    expectRect(r, 2, 0, 8, 10);
    r->set_right(5);
    expectRect(r, 2, 0, 3, 10);
    r->set_bottom(4);
    expectRect(r, 2, 0, 3, 4);
    r->set_top(1);
    expectRect(r, 2, 1, 3, 3);
    EXPECT_EQ(r->get_right(), 5);
    EXPECT_EQ(r->get_bottom(), 4);
    r->put();
}

TEST(Rect, ContainsFloorsAndComparesWithinEpsilon) {
    Ref<KsRect> r = KsRect::get(0, 0, 10, 10);
    Ref<KsPoint> corner = KsPoint::weak(10, 10);
    EXPECT_TRUE(r->containsKsPoint(corner));
    EXPECT_FALSE(corner->_inPool);  // not given back
    corner->put();

    r->set(-0.5, 1.5, 2.5, 3.9);
    // floor and ceil round all four fields, width and height included: 2.5 by 3.9 becomes 2 by 3
    // or 3 by 4.
    r->floor();
    expectRect(r, -1, 1, 2, 3);
    r->set(-0.5, 1.5, 2.5, 3.9);
    r->ceil();
    expectRect(r, 0, 2, 3, 4);

    // Each field may differ by 1e-7 but not by 3e-7.
    EXPECT_TRUE(r->equals(KsRect::weak(1e-7, 2, 3, 4 - 1e-7)));
    EXPECT_FALSE(r->equals(KsRect::weak(3e-7, 2, 3, 4)));
    EXPECT_EQ(r->toString(), "(x: 0 | y: 2 | w: 3 | h: 4)");
    r->put();
}

TEST(Rect, CopiesToAndFromPlatformRectangles) {
    Ref<KsRect> r = KsRect::get();
    r->copyFromFlash(platform::make<platform::Rectangle>(1, 2, 3, 4));
    expectRect(r, 1, 2, 3, 4);
    Ref<platform::Rectangle> flash = r->copyToFlash();
    // The platform right edge is x + width, 1 + 3 = 4.
    EXPECT_EQ(flash->get_right(), 4);
    EXPECT_EQ(r->copyToFlash(KsRect::rect()), KsRect::rect());
    r->put();
}

TEST(Rect, PutOnceAndWeakOnlyWhenWeak) {
    Ref<KsRect> r = KsRect::get();
    int before = KsRect::_pool().get_length();
    // putWeak ignores a rectangle not taken as weak, and the repeated put is ignored, so the pool
    // grows by one.
    r->putWeak();
    EXPECT_EQ(KsRect::_pool().get_length(), before);
    r->put();
    r->put();
    EXPECT_EQ(KsRect::_pool().get_length(), before + 1);
    Ref<KsRect> copy = KsRect::get(1, 2, 3, 4);
    Ref<KsRect> target = KsRect::get();
    EXPECT_EQ(copy->copyTo(target), target);
    expectRect(target, 1, 2, 3, 4);
    copy->put();
    target->put();
}
