/*
 * Interpolates each ARGB channel of a colour on its own and, when a sprite is bound, pushes the
 * result onto it. tween() stores the duration, both colours and the sprite, then starts the tween.
 * On each update the base tween first advances scale, and then the colour is rebuilt from that
 * scale.
 */
#include "engine/services/tweens/ColorTween.h"

#include "engine/core/KsSprite.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::Ref;

namespace {

// One channel between its start and end value, truncated toward zero.
int channelAt(int from, int to, double scale) {
    // Example: a channel going from 0 to 255 at scale 0.5 gives 127.5, which becomes 127.
    return platform::toInt((to - from) * scale + from);
}

}  // namespace

ColorTween::ColorTween(std::optional<TweenOptions> options) : KsTween(std::move(options)) {}

void ColorTween::destroy() {
    KsTween::destroy();
    sprite = nullptr;
}

Ref<ColorTween> ColorTween::tween(double duration_, int fromColor, int toColor,
                                  const Ref<KsSprite>& sprite_) {
    duration = duration_;
    startColor = color = fromColor;
    endColor = toColor;
    sprite = sprite_;
    start();
    return Ref<ColorTween>(this);
}

void ColorTween::update(double elapsed) {
    // The base update has to come first so that scale is current when the channels are computed.
    KsTween::update(elapsed);
    color = KsColor::fromRGB(channelAt(startColor.get_red(), endColor.get_red(), scale),
                             channelAt(startColor.get_green(), endColor.get_green(), scale),
                             channelAt(startColor.get_blue(), endColor.get_blue(), scale),
                             channelAt(startColor.get_alpha(), endColor.get_alpha(), scale));
    if (sprite) {
        sprite->set_color(color);
        // The alpha is also set as a fraction of 255. For example, an alpha of 128 gives about
        // 0.502.
        sprite->set_alpha(color.get_alpha() / 255.0);
    }
}

void ColorTween::registerClass() {
    using T = ColorTween;
    platform::ClassInfo::define<T>("kestrel.tweens.misc.ColorTween")
        .parent<KsTween>()
        .field("color", &T::color)
        .field("startColor", &T::startColor)
        .field("endColor", &T::endColor)
        .field("sprite", &T::sprite)
        .method("tween", &T::tween, {platform::Dynamic()})
        .constructor<std::optional<TweenOptions>>({platform::Dynamic()});
}

}  // namespace kestrel
