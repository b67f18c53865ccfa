#pragma once

#include <string>

#include "engine/math/util/IKsPooled.h"
#include "engine/math/util/KsPool.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsPoint;

// The engine's axis-aligned rectangle: bounding boxes, world bounds, camera areas and frame
// regions. Pooled like KsPoint (get / weak / put). The overlap test is strict: rectangles that
// only touch along an edge do not overlap. No operation gives a weak rectangle argument back.
class KsRect : public platform::Object, public IKsPooled {
public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool _weak = false;
    bool _inPool = false;

    explicit KsRect(double X = 0, double Y = 0, double Width = 0, double Height = 0);

    static void registerClass();

    static platform::Ref<KsRect> get(double X = 0, double Y = 0, double Width = 0,
                                     double Height = 0);
    static platform::Ref<KsRect> weak(double X = 0, double Y = 0, double Width = 0,
                                      double Height = 0);
    // Class statics, built on first use so that start-up order never matters.
    static KsPool<KsRect>& _pool();
    static const platform::Ref<KsRect>& ksRect();
    static const platform::Ref<platform::Rectangle>& rect();

    void put() override;
    virtual void putWeak();
    virtual KsRect& setSize(double Width, double Height);
    virtual KsRect& setPosition(double X, double Y);
    virtual KsRect& set(double X = 0, double Y = 0, double Width = 0, double Height = 0);
    virtual KsRect& copyFrom(const platform::Ref<KsRect>& rect);
    virtual platform::Ref<KsRect> copyTo(const platform::Ref<KsRect>& rect);
    virtual KsRect& copyFromFlash(const platform::Ref<platform::Rectangle>& flashRect);
    virtual platform::Ref<platform::Rectangle> copyToFlash(
        platform::Ref<platform::Rectangle> flashRect = nullptr);
    virtual bool overlaps(const platform::Ref<KsRect>& rect);
    virtual bool containsKsPoint(const platform::Ref<KsPoint>& point);
    virtual KsRect& union_(const platform::Ref<KsRect>& rect);
    virtual KsRect& floor();
    virtual KsRect& ceil();
    void destroy() override {}
    virtual bool equals(const platform::Ref<KsRect>& rect);
    // A new rectangle (not from the pool) of the overlap, or (0, 0, 0, 0).
    virtual platform::Ref<KsRect> intersection(const platform::Ref<KsRect>& rect);

    virtual double get_left() const { return x; }
    virtual double set_left(double value);
    virtual double get_right() const { return x + width; }
    virtual double set_right(double value);
    virtual double get_top() const { return y; }
    virtual double set_top(double value);
    virtual double get_bottom() const { return y + height; }
    virtual double set_bottom(double value);

    std::string toString() const override;
};

}  // namespace kestrel
