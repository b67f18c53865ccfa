#pragma once

#include <string>

#include "engine/math/util/IKsPooled.h"
#include "engine/math/util/KsPool.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsRect;

// The engine's 2-D point: positions, velocities, scales, origins and screen positions. Points are
// pooled: take one with get() (owned, given back with put()) or weak() (given back by the
// operation it is passed to). Reads of x and y go to the fields; every write goes through the
// virtual set_x / set_y (x first), so a subclass sees each change.
class KsPoint : public platform::Object, public IKsPooled {
public:
    double x = 0;
    double y = 0;
    bool _weak = false;
    bool _inPool = false;

    explicit KsPoint(double X = 0, double Y = 0);

    // Makes the class known by name ("kestrel.math.KsPoint"); run once by the boot.
    static void registerClass();

    static platform::Ref<KsPoint> get(double X = 0, double Y = 0);
    static platform::Ref<KsPoint> weak(double X = 0, double Y = 0);
    // Class statics, built on first use so that start-up order never matters.
    static KsPool<KsPoint>& _pool();
    static const platform::Ref<KsPoint>& ksPoint();
    static const platform::Ref<platform::Point>& point();

    void put() override;
    virtual void putWeak();
    virtual KsPoint& set(double X = 0, double Y = 0);
    virtual KsPoint& add(double X = 0, double Y = 0);
    virtual KsPoint& addPoint(const platform::Ref<KsPoint>& point);
    virtual KsPoint& subtract(double X = 0, double Y = 0);
    virtual KsPoint& subtractPoint(const platform::Ref<KsPoint>& point);
    virtual KsPoint& copyFrom(const platform::Ref<KsPoint>& point);
    virtual platform::Ref<KsPoint> copyTo(platform::Ref<KsPoint> point = nullptr);
    virtual KsPoint& copyFromFlash(const platform::Ref<platform::Point>& flashPoint);
    virtual platform::Ref<platform::Point> copyToFlash(
        platform::Ref<platform::Point> flashPoint = nullptr);
    virtual bool inCoords(double rectX, double rectY, double rectWidth, double rectHeight);
    virtual bool inKsRect(const platform::Ref<KsRect>& rect);
    virtual double distanceTo(const platform::Ref<KsPoint>& point);
    virtual KsPoint& floor();
    virtual KsPoint& ceil();
    // Turns the point about pivot by `angle` degrees with a fast sine approximation.
    virtual KsPoint& rotate(const platform::Ref<KsPoint>& pivot, double angle);
    // Fast bearing in degrees from this point to `point`: 0 up, 90 right, in (-180, 180].
    virtual double angleBetween(const platform::Ref<KsPoint>& point);
    virtual bool equals(const platform::Ref<KsPoint>& point);
    void destroy() override {}
    virtual KsPoint& transform(const platform::Ref<platform::Matrix>& matrix);
    virtual double set_x(double value);
    double get_x() const { return x; }
    double get_y() const { return y; }
    virtual double set_y(double value);
    std::string toString() const override;

    // The approximation behind rotate(), for v in [-pi, pi].
    static double fastSin(double v);

protected:
    // Brings an angle in radians into [-pi, pi] in bounded time.
    static double reduceAngle(double radians);
};

}  // namespace kestrel
