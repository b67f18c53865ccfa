/*
 * Launches particles from a group that it fills and then recycles. After makeParticles or
 * loadParticles has filled it, start arms the emitter. From then on update either launches up to
 * every member at once, one particle per update, or one per elapsed frequency, counting launches
 * against the quantity. Each launch recycles a member, resets it and draws its starting values and
 * range ends from the emitter's bounds, writing them into the particle's IKsParticle ranges and
 * onto the sprite. The pooled scratch point _point serves the circle velocity and focusOn. Once
 * emission ends, the emitter waits out the longest lifespan and kills itself.
 */
#include "engine/display/particles/KsTypedEmitter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/display/particles/KsParticle.h"
#include "engine/graphics/animation/KsAnimation.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "engine/math/util/KsDestroyUtil.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::make;
using platform::Ref;

namespace {

// Start and end of a range differ by more than rounding noise on either axis.
constexpr double POINT_EPSILON = 0.0000001;

bool pointsDiffer(const KsPoint& a, const KsPoint& b) {
    // Compared with a margin, so float noise in equal bounds does not mark a range as active.
    return std::abs(a.x - b.x) > POINT_EPSILON || std::abs(a.y - b.y) > POINT_EPSILON;
}

double randomBetween(double min, double max) { return KsG::random->float_(min, max); }

double randomBetween(const KsBounds<double>& bounds) {
    return randomBetween(bounds.min, bounds.max);
}

}  // namespace

KsTypedEmitter::KsTypedEmitter(double X, double Y, int Size) : KsTypedGroup<KsSprite>(Size) {
    x = X;
    y = Y;
    // Default velocity draws each axis from -100 to 100 at both start and end; the launch angle
    // defaults to the full circle and the lifespan to 3 seconds.
    velocity = make<KsPointRangeBounds>(-100, -100, 100, 100, -100, -100, 100, 100);
    speed = make<FloatRangeBounds>(0, 100, 0, 100);
    angularAcceleration = make<FloatRangeBounds>(0, 0);
    angularDrag = make<FloatRangeBounds>(0, 0);
    angularVelocity = make<FloatRangeBounds>(0, 0);
    angle = make<FloatRangeBounds>(0, 0);
    launchAngle = make<FloatBounds>(-180, 180);
    lifespan = make<FloatBounds>(3, 3);
    scale = make<KsPointRangeBounds>(1, 1, 1, 1, 1, 1, 1, 1);
    alpha = make<FloatRangeBounds>(1, 1, 1, 1);
    const int white = static_cast<int>(0xFFFFFFFF);
    color = make<ColorRangeBounds>(white, white, white, white);
    drag = make<KsPointRangeBounds>(0, 0, 0, 0, 0, 0, 0, 0);
    acceleration = make<KsPointRangeBounds>(0, 0, 0, 0, 0, 0, 0, 0);
    elasticity = make<FloatRangeBounds>(0, 0);
    particleClass = platform::ClassInfo::of<KsParticle>();
    // recycle calls this factory when it needs a new member, so new particles also follow
    // particleClass.
    _particleFactory = Factory([this] { return Member(newParticle()); });
    // Inert until start.
    set_exists(false);
    _point = KsPoint::get();
}

// ---- making particles

Ref<KsSprite> KsTypedEmitter::newParticle() {
    if (particleClass) return particleClass->createInstance().cast<KsSprite>();
    // With no class set, a plain KsParticle is made.
    return platform::create<KsParticle>();
}

Ref<KsTypedEmitter> KsTypedEmitter::makeParticles(int Width, int Height, int Color, int Quantity) {
    for (int i = 0; i < Quantity; ++i) {
        Ref<KsSprite> particle = newParticle();
        particle->makeGraphic(Width, Height, Color);
        add(particle);
    }
    return Ref<KsTypedEmitter>(this);
}

Ref<KsTypedEmitter> KsTypedEmitter::loadParticles(const platform::Dynamic& Graphics, int Quantity,
                                                  int /*bakedRotationAngles*/, bool Multiple) {
    // Unlike makeParticles, this caps the group at Quantity members.
    set_maxSize(Quantity);
    int totalFrames = 1;
    if (Multiple) {
        // A throwaway sprite, only used to count the frames of the sheet; with 4 frames each
        // particle starts on a random frame from 0 to 3.
        Ref<KsSprite> sheet = platform::create<KsSprite>();
        sheet->loadGraphic(Graphics, true);
        totalFrames = sheet->numFrames;
        sheet->destroy();
    }
    for (int i = 0; i < Quantity; ++i) {
        Ref<KsSprite> particle = newParticle();
        if (Multiple) {
            particle->loadGraphic(Graphics, true);
            particle->animation->set_frameIndex(KsG::random->int_(0, totalFrames - 1));
        } else {
            particle->loadGraphic(Graphics);
        }
        add(particle);
    }
    return Ref<KsTypedEmitter>(this);
}

// ---- running

Ref<KsTypedEmitter> KsTypedEmitter::start(bool Explode, double Frequency, int Quantity) {
    set_exists(true);
    set_visible(true);
    frequency = Frequency;
    _explode = Explode;
    emitting = true;
    // The quantity adds up across calls while the counter restarts: start(false, 0.1, 10) twice
    // before the first run ends asks for 20 launches.
    _quantity += Quantity;
    _timer = 0;
    _counter = 0;
    _waitForKill = false;
    return Ref<KsTypedEmitter>(this);
}

void KsTypedEmitter::update(double elapsed) {
    if (emitting) {
        if (_explode) {
            emitting = false;
            _waitForKill = true;
            // A quantity below 1 or above the member count launches every member: with 50 members,
            // quantity 0 gives 50, 20 gives 20 and 80 gives 50.
            int amount = (_quantity < 1 || _quantity > length) ? length : _quantity;
            for (int i = 0; i < amount; ++i) emitParticle();
            _quantity = 0;
        } else if (frequency <= 0) {
            // A frequency of 0 or less launches one particle per update.
            emitParticle();
            countLaunch();
        } else {
            launchDue(elapsed);
        }
    } else if (_waitForKill) {
        _timer += elapsed;
        // Waits for the longest possible life after emission; with a lifespan max of 0 the emitter
        // never kills itself.
        if (lifespan->max > 0 && _timer > lifespan->max) {
            kill();
            return;
        }
    }
    KsGroup::update(elapsed);
}

void KsTypedEmitter::launchDue(double elapsed) {
    // A time that is no number of seconds (an update called by name with one typed in the
    // console) launches nothing, and leaves the timer usable.
    if (std::isfinite(elapsed)) _timer += elapsed;
    passOverLaunchesBeyondOneUpdate();
    // The comparison is strict. Example: frequency 0.1 and timer 0.25 launch two particles and
    // leave 0.05; a timer of exactly 0.1 launches nothing yet.
    while (_timer > frequency) {
        _timer -= frequency;
        emitParticle();
        countLaunch();
    }
}

int KsTypedEmitter::mostLaunchesPerUpdate() const {
    // A capped group needs no more: further launches would take again the particles that
    // this update has just launched.
    return maxSize > 0 ? std::min(maxSize, MAX_LAUNCHES_PER_UPDATE) : MAX_LAUNCHES_PER_UPDATE;
}

void KsTypedEmitter::passOverLaunchesBeyondOneUpdate() {
    const int most = mostLaunchesPerUpdate();
    // The timer is only trimmed once it holds more than one launch beyond the limit.
    if (!(_timer > (most + 1) * frequency)) return;
    // The earliest launches are passed over; they count toward the quantity all the same.
    const double passed = std::isfinite(_timer) ? std::floor(_timer / frequency) - most
                                                : std::numeric_limits<double>::infinity();
    _timer = most * frequency + (std::isfinite(_timer) ? std::fmod(_timer, frequency) : 0);
    if (_quantity <= 0) return;
    // If the passed launches would use up what is left of the quantity, the count is set one short
    // and countLaunch ends the emission.
    if (passed >= static_cast<double>(_quantity) - _counter) {
        _counter = _quantity - 1;
        countLaunch();
    } else {
        _counter += static_cast<int>(passed);
    }
}

void KsTypedEmitter::countLaunch() {
    // A quantity of 0 means no limit: launches are not counted.
    if (_quantity <= 0) return;
    if (++_counter >= _quantity) {
        _waitForKill = true;
        emitting = false;
        _quantity = 0;
    }
}

// ---- one launch; the random draws keep this exact order

void KsTypedEmitter::emitParticle() {
    Ref<KsSprite> sprite = recycle(particleClass, _particleFactory).as<KsSprite>();
    // A recycled member that is not an IKsParticle gets no launch at all.
    auto* particle = dynamic_cast<IKsParticle*>(sprite.get());
    if (!particle) return;

    // Reset at 0,0 first; the real position is drawn at the end, once the scale and the size are
    // known.
    sprite->reset(0, 0);
    sprite->set_blend(blend);
    sprite->set_immovable(immovable);
    // The solid flag is derived from allowCollisions, and the next line copies the collision
    // directions themselves.
    sprite->set_solid(get_solid());
    sprite->allowCollisions = allowCollisions;
    particle->autoUpdateHitbox = autoUpdateHitbox;

    launchVelocity(*sprite, *particle);
    launchAngularMotion(*sprite, *particle);
    sprite->set_angle(randomBetween(*angle->start));
    particle->lifespan = randomBetween(*lifespan);
    launchScale(*sprite, *particle);

    auto& alphaRange = *particle->alphaRange;
    alphaRange.start = randomBetween(*alpha->start);
    alphaRange.end = randomBetween(*alpha->end);
    // Alpha, colour and elasticity ranges are compared exactly; only the point ranges use the
    // margin.
    alphaRange.active = alphaRange.end != alphaRange.start;
    sprite->set_alpha(alphaRange.start);

    auto& colorRange = *particle->colorRange;
    colorRange.start = KsG::random->color(color->start->min, color->start->max);
    colorRange.end = KsG::random->color(color->end->min, color->end->max);
    colorRange.active = colorRange.end != colorRange.start;
    sprite->set_color(colorRange.start);

    launchPointRange(*drag, *particle->dragRange);
    sprite->drag->set(particle->dragRange->start->x, particle->dragRange->start->y);
    launchPointRange(*acceleration, *particle->accelerationRange);
    sprite->acceleration->set(particle->accelerationRange->start->x,
                              particle->accelerationRange->start->y);

    auto& elasticityRange = *particle->elasticityRange;
    elasticityRange.start = randomBetween(*elasticity->start);
    elasticityRange.end = randomBetween(*elasticity->end);
    elasticityRange.active = elasticityRange.end != elasticityRange.start;
    sprite->elasticity = elasticityRange.start;

    // The particle's centre lands on a random point of the launch area.
    sprite->set_x(randomBetween(x, x + width) - sprite->get_width() * 0.5);
    sprite->set_y(randomBetween(y, y + height) - sprite->get_height() * 0.5);

    if (sprite->animation) {
        // The current animation restarts, so a recycled particle does not resume where its last
        // life stopped.
        if (Ref<KsAnimation> current = sprite->animation->get_curAnim()) current->restart();
    }
    // Called last, so the hook sees every value already set.
    particle->onEmit();
}

void KsTypedEmitter::launchVelocity(KsSprite& sprite, IKsParticle& particle) {
    auto& range = *particle.velocityRange;
    if (launchMode == KsEmitterMode::CIRCLE) {
        // Start and end keep the same direction and only the speed changes. Example: angle 90
        // gives a cosine of about 0 and a sine of 1, so speed 50 gives a velocity of about (0,
        // 50).
        double radians = randomBetween(*launchAngle) * std::numbers::pi / 180;
        double cosine = std::cos(radians);
        double sine = std::sin(radians);
        double startSpeed = randomBetween(*speed->start);
        _point->set(cosine * startSpeed, sine * startSpeed);
        sprite.velocity->set(_point->x, _point->y);
        range.start->set(_point->x, _point->y);
        double endSpeed = randomBetween(*speed->end);
        _point->set(cosine * endSpeed, sine * endSpeed);
        range.end->set(_point->x, _point->y);
    } else {
        range.start->set_x(randomBetween(velocity->start->min->x, velocity->start->max->x));
        range.start->set_y(randomBetween(velocity->start->min->y, velocity->start->max->y));
        range.end->set_x(randomBetween(velocity->end->min->x, velocity->end->max->x));
        range.end->set_y(randomBetween(velocity->end->min->y, velocity->end->max->y));
        sprite.velocity->set(range.start->x, range.start->y);
    }
    // Shared by both modes: the range steps only if start and end differ beyond the margin.
    range.active = pointsDiffer(*range.start, *range.end);
}

void KsTypedEmitter::launchAngularMotion(KsSprite& sprite, IKsParticle& particle) {
    auto& range = *particle.angularVelocityRange;
    range.active = angularVelocity->start != angularVelocity->end;
    if (!ignoreAngularVelocity) {
        sprite.angularAcceleration = randomBetween(*angularAcceleration->start);
        range.start = randomBetween(*angularVelocity->start);
        range.end = randomBetween(*angularVelocity->end);
        sprite.angularVelocity = range.start;
        sprite.angularDrag = randomBetween(*angularDrag->start);
        return;
    }
    // The spin is set so the sprite turns from one angle to the other over one life, using draws
    // made here: start 0, end 360 and life 3 give 120 degrees per second.
    double endAngle = randomBetween(*angle->end);
    double startAngle = randomBetween(*angle->start);
    double life = randomBetween(*lifespan);
    // A zero lifespan means an endless life: no spin rather than a division by zero.
    sprite.angularVelocity = life != 0 ? (endAngle - startAngle) / life : 0;
    range.active = false;
}

void KsTypedEmitter::launchScale(KsSprite& sprite, IKsParticle& particle) {
    auto& range = *particle.scaleRange;
    range.start->set_x(randomBetween(scale->start->min->x, scale->start->max->x));
    // With keepScaleRatio, y copies x and the particle scales evenly; x 2 gives (2, 2).
    range.start->set_y(keepScaleRatio ? range.start->x
                                      : randomBetween(scale->start->min->y, scale->start->max->y));
    range.end->set_x(randomBetween(scale->end->min->x, scale->end->max->x));
    range.end->set_y(keepScaleRatio ? range.end->x
                                    : randomBetween(scale->end->min->y, scale->end->max->y));
    range.active = pointsDiffer(*range.start, *range.end);
    sprite.scale->set(range.start->x, range.start->y);
    // The hitbox fits the start scale from the launch on.
    if (particle.autoUpdateHitbox) sprite.updateHitbox();
}

// Used for drag and acceleration: four independent draws, start x and y and then end x and y.
void KsTypedEmitter::launchPointRange(KsPointRangeBounds& bounds, IKsParticle::PointRange& range) {
    range.start->set_x(randomBetween(bounds.start->min->x, bounds.start->max->x));
    range.start->set_y(randomBetween(bounds.start->min->y, bounds.start->max->y));
    range.end->set_x(randomBetween(bounds.end->min->x, bounds.end->max->x));
    range.end->set_y(randomBetween(bounds.end->min->y, bounds.end->max->y));
    range.active = pointsDiffer(*range.start, *range.end);
}

// ---- area and flags

void KsTypedEmitter::focusOn(const Ref<KsObject>& Object) {
    Object->getMidpoint(_point);
    // Centres the area on the object's midpoint, with the size truncated and halved: midpoint
    // (200, 100), width 40 and height 20 give x 180 and y 90; a width of 41 halves to 20.
    x = _point->x - (platform::toInt(width) >> 1);
    y = _point->y - (platform::toInt(height) >> 1);
}

void KsTypedEmitter::setPosition(double X, double Y) {
    x = X;
    y = Y;
}

void KsTypedEmitter::setSize(double Width, double Height) {
    width = Width;
    height = Height;
}

// Solid whenever any collision direction is allowed.
bool KsTypedEmitter::get_solid() { return (allowCollisions & KsObject::ANY) != 0; }

bool KsTypedEmitter::set_solid(bool Solid) {
    // Setting solid replaces every collision direction at once.
    allowCollisions = Solid ? KsObject::ANY : KsObject::NONE;
    return Solid;
}

// ---- ending

void KsTypedEmitter::kill() {
    // Clearing both flags stops update from launching and from counting toward the timed kill.
    emitting = false;
    _waitForKill = false;
    KsGroup::kill();
}

void KsTypedEmitter::destroy() {
    // Only the point bounds and _point go through KsDestroyUtil; the other bounds are simply
    // released.
    velocity = KsDestroyUtil::destroy(velocity);
    scale = KsDestroyUtil::destroy(scale);
    drag = KsDestroyUtil::destroy(drag);
    acceleration = KsDestroyUtil::destroy(acceleration);
    _point = KsDestroyUtil::put(_point);
    blend.reset();
    speed = nullptr;
    angularAcceleration = nullptr;
    angularDrag = nullptr;
    angularVelocity = nullptr;
    angle = nullptr;
    launchAngle = nullptr;
    lifespan = nullptr;
    alpha = nullptr;
    color = nullptr;
    elasticity = nullptr;
    KsGroup::destroy();
}

}  // namespace kestrel

namespace kestrel {

void KsTypedEmitter::registerClass() {
    // The names are listed in the order of the values, SQUARE being 0.
    platform::EnumInfo::definePlain<KsEmitterMode>("kestrel.effects.particles.KsEmitterMode",
                                                   {"SQUARE", "CIRCLE"});
    using E = KsTypedEmitter;
    platform::ClassInfo::define<E>("kestrel.effects.particles.KsTypedEmitter")
        .parent<KsGroup>()
        .field("particleClass", &E::particleClass)
        .field("emitting", &E::emitting)
        .field("frequency", &E::frequency)
        .field("x", &E::x)
        .field("y", &E::y)
        .field("width", &E::width)
        .field("height", &E::height)
        .field("launchMode", &E::launchMode)
        .field("keepScaleRatio", &E::keepScaleRatio)
        .field("velocity", &E::velocity)
        .field("speed", &E::speed)
        .field("angularAcceleration", &E::angularAcceleration)
        .field("angularDrag", &E::angularDrag)
        .field("angularVelocity", &E::angularVelocity)
        .field("angle", &E::angle)
        .field("ignoreAngularVelocity", &E::ignoreAngularVelocity)
        .field("launchAngle", &E::launchAngle)
        .field("lifespan", &E::lifespan)
        .field("scale", &E::scale)
        .field("alpha", &E::alpha)
        .field("color", &E::color)
        .field("drag", &E::drag)
        .field("acceleration", &E::acceleration)
        .field("elasticity", &E::elasticity)
        .field("immovable", &E::immovable)
        .field("autoUpdateHitbox", &E::autoUpdateHitbox)
        .field("allowCollisions", &E::allowCollisions)
        .field("_quantity", &E::_quantity)
        .field("_explode", &E::_explode)
        .field("_timer", &E::_timer)
        .field("_counter", &E::_counter)
        .field("_point", &E::_point)
        .field("_waitForKill", &E::_waitForKill)
        .property("solid", &E::get_solid, &E::set_solid)
        .method("makeParticles", &E::makeParticles,
                {platform::Dynamic(2), platform::Dynamic(2), platform::Dynamic(-1),
                 platform::Dynamic(50)})
        .method("loadParticles", &E::loadParticles,
                {platform::Dynamic(50), platform::Dynamic(16), platform::Dynamic(false)})
        .method("start", &E::start,
                {platform::Dynamic(true), platform::Dynamic(0.1), platform::Dynamic(0)})
        .method("emitParticle", &E::emitParticle)
        .method("focusOn", &E::focusOn)
        .method("setPosition", &E::setPosition, {platform::Dynamic(0.0), platform::Dynamic(0.0)})
        .method("setSize", &E::setSize)
        .method("kill", &E::kill)
        .method("destroy", &E::destroy)
        .constructor<double, double, int>(
            {platform::Dynamic(0.0), platform::Dynamic(0.0), platform::Dynamic(0)});
}

}  // namespace kestrel
