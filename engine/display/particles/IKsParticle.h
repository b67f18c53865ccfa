#pragma once

#include "engine/math/KsPoint.h"
#include "engine/math/helpers/KsRange.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// What an emitter needs of a particle besides its KsSprite side: the life counters, the
// start/end ranges it fills at every launch and the launch hook. Any class that derives from
// KsSprite and from this can be emitted. The members are plain data so that the emitter and
// the particle's own update reach them without a call per field (particles are the heaviest
// per-frame load of the game).
class IKsParticle {
public:
    using FloatRange = KsRange<double>;
    using PointRange = KsRange<platform::Ref<KsPoint>>;
    using ColorRange = KsRange<int>;

    virtual ~IKsParticle() = default;

    // Seconds the particle lives; 0: until killed otherwise.
    double lifespan = 0;
    // Seconds lived; stops growing at lifespan.
    double age = 0;
    // age / lifespan, refreshed every update.
    double percent = 0;
    // Refit the hitbox (updateHitbox) whenever the scale changes.
    bool autoUpdateHitbox = false;
    platform::Ref<PointRange> velocityRange;
    platform::Ref<FloatRange> angularVelocityRange;
    platform::Ref<PointRange> scaleRange;
    platform::Ref<FloatRange> alphaRange;
    platform::Ref<ColorRange> colorRange;
    platform::Ref<PointRange> dragRange;
    platform::Ref<PointRange> accelerationRange;
    platform::Ref<FloatRange> elasticityRange;

    // Run by the emitter as the last step of every launch.
    virtual void onEmit() = 0;
};

}  // namespace kestrel
