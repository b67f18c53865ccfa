#pragma once

#include "engine/graphics/util/KsColor.h"
#include "engine/core/KsSprite.h"
#include "engine/services/KsTween.h"

namespace kestrel {

// Tweens an ARGB colour channel by channel and, given a sprite, colours it (alpha included).
class ColorTween : public KsTween {
public:
    explicit ColorTween(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.misc.ColorTween"); run once by the boot.
    static void registerClass();

    KsColor color;
    KsColor startColor;
    KsColor endColor;
    platform::Ref<KsSprite> sprite;

    void destroy() override;
    void update(double elapsed) override;
    virtual platform::Ref<ColorTween> tween(double duration, int fromColor, int toColor,
                                            const platform::Ref<KsSprite>& sprite = nullptr);
};

}  // namespace kestrel
