#pragma once

#include "engine/math/KsPoint.h"
#include "platform/runtime/Callback.h"

namespace kestrel {

// A point that calls back after its x, its y or both change. It never enters the point pool.
// Given one callback, that function serves for x, y and whole-point changes alike.
class KsCallbackPoint : public KsPoint {
public:
    using Listener = platform::Callback<void(const platform::Ref<KsPoint>&)>;

    Listener _setXCallback;
    Listener _setYCallback;
    Listener _setXYCallback;

    explicit KsCallbackPoint(Listener setXCallback, Listener setYCallback = nullptr,
                             Listener setXYCallback = nullptr);

    static void registerClass();

    void put() override {}
    KsPoint& set(double X = 0, double Y = 0) override;
    void destroy() override;
    double set_x(double value) override;
    double set_y(double value) override;
};

}  // namespace kestrel
