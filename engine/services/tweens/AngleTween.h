#pragma once

#include "engine/core/KsSprite.h"
#include "engine/services/KsTween.h"

namespace kestrel {

// Tweens an angle in degrees the shorter way round and, given a sprite, turns it. The angle is
// kept in [0, 360) during updates.
class AngleTween : public KsTween {
public:
    explicit AngleTween(std::optional<TweenOptions> options = std::nullopt);

    // Makes the class known by name ("kestrel.tweens.misc.AngleTween"); run once by the boot.
    static void registerClass();

    double angle = 0;
    platform::Ref<KsSprite> sprite;
    double _start = 0;
    // Signed degrees to turn.
    double _range = 0;

    void destroy() override;
    void update(double elapsed) override;
    virtual platform::Ref<AngleTween> tween(double fromAngle, double toAngle, double duration,
                                            const platform::Ref<KsSprite>& sprite = nullptr);
};

}  // namespace kestrel
