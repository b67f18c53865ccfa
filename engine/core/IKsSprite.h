#pragma once

#include "platform/runtime/Ref.h"

namespace kestrel {

class KsPoint;

// The sprite-like members that an object which is not a KsSprite may offer (particles), so
// that code moving "something drawn" can take either. A class that also derives from KsObject
// answers the setters and the two operations with its existing overrides.
class IKsSprite {
public:
    virtual ~IKsSprite() = default;
    virtual double get_x() const = 0;
    virtual double get_y() const = 0;
    virtual double set_x(double value) = 0;
    virtual double set_y(double value) = 0;
    virtual double get_alpha() const = 0;
    virtual double set_alpha(double value) = 0;
    virtual double get_angle() const = 0;
    virtual double set_angle(double value) = 0;
    virtual int get_facing() const = 0;
    virtual int set_facing(int direction) = 0;
    virtual bool get_moves() const = 0;
    virtual bool set_moves(bool value) = 0;
    virtual bool get_immovable() const = 0;
    virtual bool set_immovable(bool value) = 0;
    virtual platform::Ref<KsPoint> get_offset() const = 0;
    virtual platform::Ref<KsPoint> get_origin() const = 0;
    virtual platform::Ref<KsPoint> get_scale() const = 0;
    virtual platform::Ref<KsPoint> get_velocity() const = 0;
    virtual platform::Ref<KsPoint> get_maxVelocity() const = 0;
    virtual platform::Ref<KsPoint> get_acceleration() const = 0;
    virtual platform::Ref<KsPoint> get_drag() const = 0;
    virtual platform::Ref<KsPoint> get_scrollFactor() const = 0;
    virtual void reset(double X, double Y) = 0;
    virtual void setPosition(double X = 0, double Y = 0) = 0;
};

}  // namespace kestrel
