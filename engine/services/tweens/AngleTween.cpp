/*
 * Turns a sprite's angle, in degrees, from one value to another the short way round. tween picks
 * the signed turn and starts the tween; each update wraps start plus turn times progress into [0,
 * 360) and hands it to the sprite if one is set.
 */
#include "engine/services/tweens/AngleTween.h"

#include <cmath>

#include "engine/core/KsSprite.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

AngleTween::AngleTween(std::optional<TweenOptions> options) : KsTween(std::move(options)) {}

void AngleTween::destroy() {
    KsTween::destroy();
    sprite = nullptr;
}

Ref<AngleTween> AngleTween::tween(double fromAngle, double toAngle, double duration_,
                                  const Ref<KsSprite>& sprite_) {
    angle = _start = fromAngle;
    const double d = toAngle - fromAngle;
    const double size = std::abs(d);
    // Example: 350 to 10 has d = -340, so the turn is +20; 10 to 350 turns -20.
    if (size > 181) {
        // The shorter way round.
        _range = (360 - size) * (d > 0 ? -1 : 1);
    } else {
        // Within about half a turn either way is as short; turning by the difference itself
        // ends exactly at the target.
        _range = d;
    }
    duration = duration_;
    sprite = sprite_;
    start();
    return Ref<AngleTween>(this);
}

void AngleTween::update(double elapsed) {
    KsTween::update(elapsed);
    angle = std::fmod(_start + _range * scale, 360.0);
    // fmod keeps the sign, so 10 - 20 gives -10, which becomes 350.
    if (angle < 0) angle += 360;
    if (sprite) sprite->set_angle(angle);
}

void AngleTween::registerClass() {
    using T = AngleTween;
    platform::ClassInfo::define<T>("kestrel.tweens.misc.AngleTween")
        .parent<KsTween>()
        .field("angle", &T::angle)
        .field("sprite", &T::sprite)
        .field("_start", &T::_start)
        .field("_range", &T::_range)
        .method("tween", &T::tween, {platform::Dynamic()})
        .constructor<std::optional<TweenOptions>>({platform::Dynamic()});
}

}  // namespace kestrel
