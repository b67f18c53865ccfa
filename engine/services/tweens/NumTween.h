#pragma once

#include "engine/services/KsTween.h"

namespace kestrel {

// Tweens one number and hands it to a function on every update (delays included).
class NumTween : public KsTween {
public:
    explicit NumTween(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.misc.NumTween"); run once by the boot.
    static void registerClass();

    double value = 0;
    platform::Callback<void(double)> _tweenFunction;
    double _start = 0;
    double _range = 0;

    void destroy() override;
    void update(double elapsed) override;
    virtual platform::Ref<NumTween> tween(double fromValue, double toValue, double duration,
                                          platform::Callback<void(double)> tweenFunction = nullptr);
};

}  // namespace kestrel
