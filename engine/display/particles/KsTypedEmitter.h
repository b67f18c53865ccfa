#pragma once

#include <optional>

#include "engine/core/KsSprite.h"
#include "engine/core/group/KsTypedGroup.h"
#include "engine/display/particles/IKsParticle.h"
#include "engine/display/particles/KsEmitterMode.h"
#include "engine/math/helpers/KsBounds.h"
#include "engine/math/helpers/KsPointRangeBounds.h"
#include "engine/math/helpers/KsRangeBounds.h"
#include "platform/display/list/BlendMode.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace platform {
class ClassInfo;
}

namespace kestrel {

class KsObject;
class KsPoint;

// A group of particles launched from a rectangular area, all at once (an explosion) or one
// by one at a fixed interval (a stream). Every launch draws each property of the particle from
// a range set on the emitter, in a fixed order from KsG.random, so one seed gives the same
// particles; the particle then moves the changing properties from their start toward their
// end value over its life.
//
// Members are sprites that are also IKsParticle (KsParticle or a subclass). An emitter is inert
// (not existing) until start. Recycling never allocates once the group holds its particles.
class KsTypedEmitter : public KsTypedGroup<KsSprite> {
public:
    using FloatBounds = KsBounds<double>;
    using FloatRangeBounds = KsRangeBounds<double>;
    using ColorRangeBounds = KsRangeBounds<int>;

    // Size: the group's maximum size (0: no limit).
    explicit KsTypedEmitter(double X = 0, double Y = 0, int Size = 0);

    // The most particles a stream launches in one update (a capped group: no more than its
    // maximum size). A huge elapsed time (a large time scale) or a tiny frequency set by name
    // would otherwise keep the update launching without end; the earliest launches due beyond
    // this are passed over, and still count toward the quantity.
    static constexpr int MAX_LAUNCHES_PER_UPDATE = 1000;

    // Makes the class known by name ("kestrel.effects.particles.KsTypedEmitter"); run by the boot.
    static void registerClass();

    // What makeParticles, loadParticles and recycling create (default KsParticle).
    const platform::ClassInfo* particleClass = nullptr;
    bool emitting = false;
    // Seconds between two launches of a stream; 0 or less: one launch every update.
    double frequency = 0.1;
    // Copied to every particle; unset: normal blending.
    std::optional<platform::BlendMode> blend;
    // The launch area: top-left corner and size.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    KsEmitterMode launchMode = KsEmitterMode::CIRCLE;
    // The vertical scale copies the horizontal one.
    bool keepScaleRatio = false;
    // Launch velocity in SQUARE mode.
    platform::Ref<KsPointRangeBounds> velocity;
    // Launch speed in CIRCLE mode.
    platform::Ref<FloatRangeBounds> speed;
    // Only the start bounds of these two are used.
    platform::Ref<FloatRangeBounds> angularAcceleration;
    platform::Ref<FloatRangeBounds> angularDrag;
    platform::Ref<FloatRangeBounds> angularVelocity;
    // Start angle; with ignoreAngularVelocity also the end angle.
    platform::Ref<FloatRangeBounds> angle;
    // Derive the spin from start angle, end angle and lifespan instead of angularVelocity.
    bool ignoreAngularVelocity = false;
    // Launch direction in degrees, CIRCLE mode.
    platform::Ref<FloatBounds> launchAngle;
    // Seconds a particle lives.
    platform::Ref<FloatBounds> lifespan;
    platform::Ref<KsPointRangeBounds> scale;
    platform::Ref<FloatRangeBounds> alpha;
    // ARGB colours.
    platform::Ref<ColorRangeBounds> color;
    platform::Ref<KsPointRangeBounds> drag;
    platform::Ref<KsPointRangeBounds> acceleration;
    platform::Ref<FloatRangeBounds> elasticity;
    bool immovable = false;
    bool autoUpdateHitbox = false;
    // Direction flags copied to every particle.
    int allowCollisions = 0;
    // Stream: launches after which it stops (0: no limit). Explosion: launches (0: all).
    int _quantity = 0;
    bool _explode = true;
    // Seconds toward the next launch, or since the explosion.
    double _timer = 0;
    int _counter = 0;
    // Scratch point (launch velocity, midpoint of a followed object), from the point pool.
    platform::Ref<KsPoint> _point;
    // All launches made: the emitter kills itself once the longest lifespan has passed.
    bool _waitForKill = false;

    void destroy() override;
    void kill() override;
    void update(double elapsed) override;

    // Quantity particles, each made of particleClass with a Width x Height plain rectangle of
    // Color; the maximum size is left alone.
    virtual platform::Ref<KsTypedEmitter> makeParticles(int Width = 2, int Height = 2,
                                                        int Color = -1, int Quantity = 50);
    // Quantity particles showing the graphic; the maximum size becomes Quantity. With Multiple
    // the graphic is an animated sheet and each particle shows a random frame of it.
    // bakedRotationAngles is accepted and ignored (particles are never pre-rotated).
    virtual platform::Ref<KsTypedEmitter> loadParticles(const platform::Dynamic& Graphics,
                                                        int Quantity = 50,
                                                        int bakedRotationAngles = 16,
                                                        bool Multiple = false);
    // Makes the emitter exist and emit. Quantities of unfinished starts add up.
    virtual platform::Ref<KsTypedEmitter> start(bool Explode = true, double Frequency = 0.1,
                                                int Quantity = 0);
    // Launches one particle.
    virtual void emitParticle();
    // Centres the launch area on the object's midpoint.
    virtual void focusOn(const platform::Ref<KsObject>& Object);
    virtual void setPosition(double X = 0, double Y = 0);
    virtual void setSize(double Width, double Height);
    virtual bool get_solid();
    virtual bool set_solid(bool Solid);

private:
    // One launch counted; true once the stream's quantity is reached.
    void countLaunch();
    // A stream's launches for the elapsed time, at most mostLaunchesPerUpdate of them.
    void launchDue(double elapsed);
    int mostLaunchesPerUpdate() const;
    void passOverLaunchesBeyondOneUpdate();
    void launchVelocity(KsSprite& sprite, IKsParticle& particle);
    void launchAngularMotion(KsSprite& sprite, IKsParticle& particle);
    void launchScale(KsSprite& sprite, IKsParticle& particle);
    void launchPointRange(KsPointRangeBounds& bounds, IKsParticle::PointRange& range);
    // A new instance of particleClass (KsParticle when no class is set).
    platform::Ref<KsSprite> newParticle();

    // Made once: recycling hands it to the group without building a callback per launch.
    Factory _particleFactory;
};

}  // namespace kestrel
