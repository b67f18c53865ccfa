#pragma once

#include "engine/math/KsPoint.h"
#include "platform/runtime/Ref.h"

namespace testsupport {

// The members of a sprite that the math, angle and velocity functions read and write.
struct FakeSprite : platform::Object {
    double x = 0;
    double y = 0;
    int facing = 0x0010;
    platform::Ref<kestrel::KsPoint> origin = platform::make<kestrel::KsPoint>();
    platform::Ref<kestrel::KsPoint> velocity = platform::make<kestrel::KsPoint>();
    platform::Ref<kestrel::KsPoint> acceleration = platform::make<kestrel::KsPoint>();
    platform::Ref<kestrel::KsPoint> maxVelocity = platform::make<kestrel::KsPoint>();
    // Screen position: the world position shifted by a fixed camera scroll.
    double scrollX = 0;
    double scrollY = 0;

    static platform::Ref<FakeSprite> at(double x, double y) {
        auto sprite = platform::make<FakeSprite>();
        sprite->x = x;
        sprite->y = y;
        return sprite;
    }
    platform::Ref<kestrel::KsPoint> getScreenPosition() const {
        return kestrel::KsPoint::get(x - scrollX, y - scrollY);
    }
};

struct FakeTouch : platform::Object {
    int screenX = 0;
    int screenY = 0;
};

}  // namespace testsupport
