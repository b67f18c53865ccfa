/*
 * Gives the default particle its range state and steps it on every update. The constructor fills
 * each range with neutral values: no motion, scale and alpha 1, and opaque white. Point ranges
 * hold pooled points, which destroy puts back. update ages the particle, turns the elapsed time
 * into a share of the life and hands it to stepRanges. reset restarts the age for the emitter's
 * next launch.
 */
#include "engine/display/particles/KsParticle.h"

#include <cstdint>

#include "engine/math/util/KsDestroyUtil.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::make;
using platform::Ref;

namespace {

// One channel of an ARGB colour moved `percent` of the way from start to end, truncated.
int interpolatedChannel(int start, int end, int shift, double percent) {
    // The shift is done unsigned, so the alpha byte of an opaque colour (a negative int) comes out
    // as 255 instead of being sign-extended.
    int from = static_cast<int>((static_cast<std::uint32_t>(start) >> shift) & 0xFF);
    int to = static_cast<int>((static_cast<std::uint32_t>(end) >> shift) & 0xFF);
    // Example: a channel going from 0 to 255 at percent 0.5 gives 127.5, which is truncated to
    // 127.
    return platform::toInt((to - from) * percent + from) & 0xFF;
}

int interpolatedColor(int start, int end, double percent) {
    std::uint32_t a = static_cast<std::uint32_t>(interpolatedChannel(start, end, 24, percent));
    std::uint32_t r = static_cast<std::uint32_t>(interpolatedChannel(start, end, 16, percent));
    std::uint32_t g = static_cast<std::uint32_t>(interpolatedChannel(start, end, 8, percent));
    std::uint32_t b = static_cast<std::uint32_t>(interpolatedChannel(start, end, 0, percent));
    // Reassembled unsigned, then cast back, so an opaque colour comes back as a negative int like
    // the inputs.
    return static_cast<int>((a << 24) | (r << 16) | (g << 8) | b);
}

// point += (end - start) * delta, through the point's setters.
void stepPoint(KsPoint& point, const IKsParticle::PointRange& range, double delta) {
    // The deltas of a whole life add up to almost 1, so a velocity range from 0 to 100 ends close
    // to 100 by the time the particle dies.
    point.set_x(point.x + (range.end->x - range.start->x) * delta);
    point.set_y(point.y + (range.end->y - range.start->y) * delta);
}

Ref<IKsParticle::PointRange> pooledPointRange(double x, double y) {
    // Two separate pooled points, so the emitter can set start and end independently.
    return make<IKsParticle::PointRange>(KsPoint::get(x, y), KsPoint::get(x, y));
}

void putPointRange(Ref<IKsParticle::PointRange>& range) {
    if (!range) return;
    // Each point goes back to the pool and the field keeps what put returns; the range is then
    // dropped.
    range->start = KsDestroyUtil::put(range->start);
    range->end = KsDestroyUtil::put(range->end);
    range = nullptr;
}

}  // namespace

KsParticle::KsParticle() : KsSprite(0, 0, nullptr) {
    velocityRange = pooledPointRange(0, 0);
    angularVelocityRange = make<FloatRange>(0.0);
    scaleRange = pooledPointRange(1, 1);
    alphaRange = make<FloatRange>(1.0, 1.0);
    colorRange = make<ColorRange>(static_cast<int>(0xFFFFFFFF));
    dragRange = pooledPointRange(0, 0);
    accelerationRange = pooledPointRange(0, 0);
    elasticityRange = make<FloatRange>(0.0);
}

void KsParticle::afterConstruct() {
    KsSprite::afterConstruct();
    // A fresh particle is dead until an emitter launches it.
    set_exists(false);
}

void KsParticle::update(double elapsed) {
    // Age stops growing once it reaches lifespan; with lifespan 0 it stays 0. Example: lifespan 2
    // and elapsed 0.5 give age 0.5, _delta 0.25 and percent 0.25.
    if (age < lifespan) age += elapsed;
    if (age >= lifespan && lifespan != 0) {
        // The dying update does not step the ranges, but the sprite update below still runs.
        kill();
    } else if (lifespan != 0) {
        _delta = elapsed / lifespan;
        percent = age / lifespan;
        stepRanges();
    } else {
        // Lifespan 0: the particle never dies of age and its ranges stay at their start (a
        // share of an endless life is 0), instead of dividing by zero.
        _delta = 0;
        percent = 0;
    }
    KsSprite::update(elapsed);
}

void KsParticle::stepRanges() {
    if (velocityRange->active) stepPoint(*velocity, *velocityRange, _delta);
    if (angularVelocityRange->active)
        angularVelocity += (angularVelocityRange->end - angularVelocityRange->start) * _delta;
    if (scaleRange->active) {
        stepPoint(*scale, *scaleRange, _delta);
        if (autoUpdateHitbox) updateHitbox();
    }
    // Alpha is stepped from its current value, while the colour below is recomputed from percent
    // on each update.
    if (alphaRange->active) set_alpha(alpha + (alphaRange->end - alphaRange->start) * _delta);
    if (colorRange->active)
        set_color(interpolatedColor(colorRange->start, colorRange->end, percent));
    if (dragRange->active) stepPoint(*drag, *dragRange, _delta);
    if (accelerationRange->active) stepPoint(*acceleration, *accelerationRange, _delta);
    if (elasticityRange->active)
        elasticity += (elasticityRange->end - elasticityRange->start) * _delta;
}

void KsParticle::reset(double X, double Y) {
    KsSprite::reset(X, Y);
    age = 0;
    // Shown again for the relaunch; percent is refreshed on the next update.
    set_visible(true);
}

void KsParticle::onEmit() {}

void KsParticle::destroy() {
    // Only the point ranges hold pooled points; the other ranges are simply released.
    putPointRange(velocityRange);
    putPointRange(scaleRange);
    putPointRange(dragRange);
    putPointRange(accelerationRange);
    angularVelocityRange = nullptr;
    alphaRange = nullptr;
    colorRange = nullptr;
    elasticityRange = nullptr;
    KsSprite::destroy();
}

void KsParticle::registerClass() {
    platform::ClassInfo::define<KsParticle>("kestrel.effects.particles.KsParticle")
        .parent<KsSprite>()
        .field("lifespan", &KsParticle::lifespan)
        .field("age", &KsParticle::age)
        .field("percent", &KsParticle::percent)
        .field("autoUpdateHitbox", &KsParticle::autoUpdateHitbox)
        .field("velocityRange", &KsParticle::velocityRange)
        .field("angularVelocityRange", &KsParticle::angularVelocityRange)
        .field("scaleRange", &KsParticle::scaleRange)
        .field("alphaRange", &KsParticle::alphaRange)
        .field("colorRange", &KsParticle::colorRange)
        .field("dragRange", &KsParticle::dragRange)
        .field("accelerationRange", &KsParticle::accelerationRange)
        .field("elasticityRange", &KsParticle::elasticityRange)
        .field("_delta", &KsParticle::_delta)
        .method("onEmit", &KsParticle::onEmit)
        .method("reset", &KsParticle::reset)
        .method("update", &KsParticle::update)
        .method("destroy", &KsParticle::destroy);
}

}  // namespace kestrel
