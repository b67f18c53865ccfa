/*
 * Implements a point that tells listeners about its own writes. set_x and set_y store the value
 * and then call their own listener. The whole-point set first writes through those two setters and
 * then calls the XY listener. The constructor copies a lone X listener into the empty Y and XY
 * slots, so one function can hear every change. destroy empties all three slots.
 */
#include "engine/math/KsCallbackPoint.h"

#include <utility>

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

KsCallbackPoint::KsCallbackPoint(Listener setXCallback, Listener setYCallback,
                                 Listener setXYCallback)
    : _setXCallback(std::move(setXCallback)),
      _setYCallback(std::move(setYCallback)),
      _setXYCallback(std::move(setXYCallback)) {
    // The fallback needs an X listener: if only a Y or XY listener is given, the empty slots stay
    // empty.
    if (_setXCallback) {
        if (!_setYCallback) _setYCallback = _setXCallback;
        if (!_setXYCallback) _setXYCallback = _setXCallback;
    }
}

KsPoint& KsCallbackPoint::set(double X, double Y) {
    KsPoint::set(X, Y);
    // KsPoint::set writes through the virtual set_x and set_y, so the X and Y listeners have
    // already fired by now. With one shared listener, set(3, 4) calls it three times: after x,
    // after y, then here.
    if (_setXYCallback) _setXYCallback(platform::Ref<KsPoint>(this));
    return *this;
}

// After this, writes still change x and y but reach no listener.
void KsCallbackPoint::destroy() {
    _setXCallback = nullptr;
    _setYCallback = nullptr;
    _setXYCallback = nullptr;
}

double KsCallbackPoint::set_x(double value) {
    x = value;
    if (_setXCallback) _setXCallback(platform::Ref<KsPoint>(this));
    return value;
}

double KsCallbackPoint::set_y(double value) {
    y = value;
    if (_setYCallback) _setYCallback(platform::Ref<KsPoint>(this));
    return value;
}

}  // namespace kestrel

namespace kestrel {

// The constructor's last two arguments default to null, so a script may pass only the X listener.
void KsCallbackPoint::registerClass() {
    platform::ClassInfo::define<KsCallbackPoint>("kestrel.math.KsCallbackPoint")
        .parent<KsPoint>()
        .field("_setXCallback", &KsCallbackPoint::_setXCallback)
        .field("_setYCallback", &KsCallbackPoint::_setYCallback)
        .field("_setXYCallback", &KsCallbackPoint::_setXYCallback)
        .constructor<Listener, Listener, Listener>({platform::Dynamic(), platform::Dynamic()});
}

}  // namespace kestrel
