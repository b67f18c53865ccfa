#pragma once

#include "engine/core/KsSprite.h"
#include "engine/display/particles/IKsParticle.h"

namespace kestrel {

// The sprite an emitter launches. While it lives it moves each of its active ranges from the
// start value the emitter gave it toward the end value (velocity, angular velocity, scale,
// alpha, drag, acceleration and elasticity step linearly; the colour is recomputed from start
// and end), then kills itself once its age reaches its lifespan. A fresh particle is dead until
// an emitter launches it.
//
// Make with platform::create<KsParticle>() (the sprite set-up runs in afterConstruct).
class KsParticle : public KsSprite, public IKsParticle {
public:
    KsParticle();
    void afterConstruct() override;

    // Makes the class known by name ("kestrel.effects.particles.KsParticle"); run by the boot.
    static void registerClass();

    // This update's share of the life: elapsed / lifespan (0 while the lifespan is 0).
    double _delta = 0;

    void update(double elapsed) override;
    void reset(double X, double Y) override;
    void destroy() override;
    void onEmit() override;

private:
    // The active ranges moved by this update's share of the life.
    void stepRanges();
};

}  // namespace kestrel
