#include "engine/services/tweens/NumTween.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

NumTween::NumTween(std::optional<TweenOptions> options) : KsTween(std::move(options)) {}

void NumTween::destroy() {
    KsTween::destroy();
    _tweenFunction = nullptr;
}

Ref<NumTween> NumTween::tween(double fromValue, double toValue, double duration_,
                              platform::Callback<void(double)> tweenFunction) {
    _tweenFunction = std::move(tweenFunction);
    value = _start = fromValue;
    _range = toValue - fromValue;
    duration = duration_;
    start();
    return Ref<NumTween>(this);
}

void NumTween::update(double elapsed) {
    KsTween::update(elapsed);
    // Also while waiting for a delay: the function keeps getting the value of the last scale.
    value = _start + _range * scale;
    // Through a copy: the function may cancel the tween, which drops it.
    if (auto function = _tweenFunction) function(value);
}

void NumTween::registerClass() {
    using T = NumTween;
    platform::ClassInfo::define<T>("kestrel.tweens.misc.NumTween")
        .parent<KsTween>()
        .field("value", &T::value)
        .field("_tweenFunction", &T::_tweenFunction)
        .field("_start", &T::_start)
        .field("_range", &T::_range)
        .method("tween", &T::tween)
        .constructor<std::optional<TweenOptions>>({platform::Dynamic()});
}

}  // namespace kestrel
