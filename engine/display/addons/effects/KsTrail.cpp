/*
 * Draws fading copies of a followed sprite at its recent states. afterConstruct builds the copies
 * through increaseLength with falling alpha, and they stay hidden until filled. On every delay-th
 * update, record pushes the sprite's position, and optionally its angle, scale and animation
 * state, onto history arrays with the newest first, and applyRecord copies entry i onto group
 * member i. Points in the position and scale histories come from KsPoint::get; they are reused
 * once a history is full and put back in destroy.
 */
#include "engine/display/addons/effects/KsTrail.h"

#include "engine/core/group/KsTypedGroup.h"
#include "engine/graphics/animation/KsAnimation.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Error.h"

namespace kestrel {

using platform::Ref;

KsTrail::KsTrail(Ref<KsSprite> Target, platform::Dynamic Graphic, int Length, int Delay,
                 double Alpha, double Difference)
    : KsSpriteGroup(0, 0),
      sprite(std::move(Target)),
      delay(Delay),
      _trailLength(Length),
      _graphic(std::move(Graphic)),
      _transp(Alpha),
      _difference(Difference) {}

KsTrail::~KsTrail() = default;

void KsTrail::afterConstruct() {
    KsSpriteGroup::afterConstruct();
    // Made by name without arguments (the debugger's console can do that): refused, not a crash.
    if (!sprite) throw platform::Error("A trail needs a sprite to follow");
    // increaseLength adds to _trailLength, so it is zeroed first; otherwise the trail would end at
    // twice the requested length.
    const int length = _trailLength;
    _trailLength = 0;
    // The origin is captured once here; later changes to the sprite's origin do not reach the
    // copies.
    _spriteOrigin = KsPoint::get(sprite->origin->x, sprite->origin->y);
    increaseLength(length);
    set_solid(false);
}

void KsTrail::increaseLength(int Amount) {
    if (Amount <= 0) return;
    _trailLength += Amount;
    // Each copy takes the next alpha: 0.4 with 0.05 gives 0.4, 0.35, 0.3 and so on, and _transp
    // keeps falling for later calls.
    for (int i = 0; i < Amount; ++i) {
        const Ref<KsSprite> copy = platform::create<KsSprite>(0, 0);
        if (!_graphic.isNull()) {
            copy->loadGraphic(_graphic);
        } else {
            copy->loadGraphicFromSprite(sprite);
        }
        // Copies start hidden; applyRecord shows each one once it has a record.
        copy->set_exists(false);
        add(copy);
        copy->set_alpha(_transp);
        _transp -= _difference;
        copy->set_solid(get_solid());
        // A copy whose alpha is zero or below is killed.
        if (copy->alpha <= 0) copy->kill();
    }
}

void KsTrail::changeGraphic(const platform::Dynamic& Graphic) {
    _graphic = Graphic;
    // Only the first _trailLength members are reloaded.
    for (int i = 0; i < _trailLength; ++i) {
        if (const Ref<KsSprite> copy = copyAt(i)) copy->loadGraphic(Graphic);
    }
}

void KsTrail::changeValuesEnabled(bool Angle, bool X, bool Y, bool Scale) {
    rotationsEnabled = Angle;
    xEnabled = X;
    yEnabled = Y;
    scalesEnabled = Scale;
}

void KsTrail::resetTrail() {
    _recentPositions = {};
    _recentAngles = {};
    _recentScales = {};
    _recentFrames = {};
    _recentFacings = {};
    _recentAnimations = {};
    // Members are hidden until new records fill them again.
    if (!group) return;
    for (int i = 0; i < group->members.length(); ++i) {
        if (const Ref<KsBasic> member = group->members.get(i)) member->set_exists(false);
    }
}

void KsTrail::destroy() {
    // Pooled points in both point histories are put back before the arrays are emptied.
    for (auto* history : {&_recentPositions, &_recentScales}) {
        for (int i = 0; i < history->length(); ++i) {
            if (const Ref<KsPoint> point = history->get(i)) point->put();
        }
        *history = {};
    }
    _recentAngles = {};
    _recentFrames = {};
    _recentFacings = {};
    _recentAnimations = {};
    _spriteOrigin = nullptr;
    sprite = nullptr;
    _graphic = nullptr;
    KsSpriteGroup::destroy();
}

void KsTrail::update(double elapsed) {
    ++_counter;
    // Example: with delay 3, a record is taken on every third update and the counter restarts.
    // Nothing is recorded while there are no copies.
    if (_counter >= delay && _trailLength >= 1) {
        _counter = 0;
        record();
        // The loop stops at the length of the position history, so copies beyond the records
        // gathered so far stay hidden.
        for (int i = 0; i < _recentPositions.length(); ++i) {
            if (const Ref<KsSprite> copy = copyAt(i)) applyRecord(*copy, i);
        }
    }
    KsSpriteGroup::update(elapsed);
}

Ref<KsSprite> KsTrail::copyAt(int index) const {
    if (!group) return nullptr;
    return group->members.get(index).as<KsSprite>();
}

void KsTrail::recordPoint(platform::Array<Ref<KsPoint>>& history, double x, double y) {
    // Once the history is full its oldest point is reused for the newest record.
    const Ref<KsPoint> point = history.length() == _trailLength ? history.pop() : KsPoint::get();
    point->set(x, y);
    history.unshift(point);
}

template <typename V>
void KsTrail::recordValue(platform::Array<V>& history, V value) {
    history.unshift(std::move(value));
    // The newest value goes in front, and anything beyond _trailLength drops off the tail.
    if (history.length() > _trailLength) history.pop();
}

void KsTrail::record() {
    // Position is recorded minus the sprite's offset.
    recordPoint(_recentPositions, sprite->x - sprite->offset->x, sprite->y - sprite->offset->y);
    if (rotationsEnabled) recordValue(_recentAngles, sprite->angle);
    if (scalesEnabled) recordPoint(_recentScales, sprite->scale->x, sprite->scale->y);
    // Frames are recorded only when the copies share the sprite's own graphic; without an
    // animation, frame 0 and an empty animation are stored.
    if (framesEnabled && _graphic.isNull()) {
        recordValue(_recentFrames, sprite->animation ? sprite->animation->frameIndex : 0);
        recordValue(_recentFacings, sprite->facing);
        recordValue(_recentAnimations,
                    sprite->animation ? sprite->animation->get_curAnim() : Ref<KsAnimation>());
    }
}

void KsTrail::applyRecord(KsSprite& copy, int index) {
    const Ref<KsPoint> position = _recentPositions.get(index);
    if (xEnabled) copy.set_x(position->x);
    if (yEnabled) copy.set_y(position->y);
    if (rotationsEnabled) {
        copy.set_angle(_recentAngles.get(index));
        // Rotation uses the origin captured at construction, so the copies turn around the same
        // point.
        copy.origin->set(_spriteOrigin->x, _spriteOrigin->y);
    }
    if (scalesEnabled) {
        if (const Ref<KsPoint> scale = _recentScales.get(index))
            copy.scale->set(scale->x, scale->y);
    }
    // Frame data applies only when no separate graphic was given and the copy has an animation.
    if (framesEnabled && _graphic.isNull() && copy.animation) {
        copy.animation->set_frameIndex(_recentFrames.get(index));
        copy.set_facing(_recentFacings.get(index));
        copy.animation->set_curAnim(_recentAnimations.get(index));
    }
    copy.set_exists(true);
}

void KsTrail::registerClass() {
    using platform::Dynamic;
    using T = KsTrail;
    // Constructor defaults give Length 10, Delay 3, Alpha 0.4 and Difference 0.05;
    // changeValuesEnabled's three defaults cover X, Y and Scale, so Angle must be passed.
    platform::ClassInfo::define<KsTrail>("kestrel.addons.effects.KsTrail")
        .parent<KsSpriteGroup>()
        .field("sprite", &T::sprite)
        .field("delay", &T::delay)
        .field("xEnabled", &T::xEnabled)
        .field("yEnabled", &T::yEnabled)
        .field("rotationsEnabled", &T::rotationsEnabled)
        .field("scalesEnabled", &T::scalesEnabled)
        .field("framesEnabled", &T::framesEnabled)
        .field("_counter", &T::_counter)
        .field("_trailLength", &T::_trailLength)
        .field("_graphic", &T::_graphic)
        .field("_transp", &T::_transp)
        .field("_difference", &T::_difference)
        .field("_recentPositions", &T::_recentPositions)
        .field("_recentAngles", &T::_recentAngles)
        .field("_recentScales", &T::_recentScales)
        .field("_recentFrames", &T::_recentFrames)
        .field("_recentFacings", &T::_recentFacings)
        .field("_recentAnimations", &T::_recentAnimations)
        .field("_spriteOrigin", &T::_spriteOrigin)
        .method("resetTrail", &T::resetTrail)
        .method("increaseLength", &T::increaseLength)
        .method("changeGraphic", &T::changeGraphic)
        .method("changeValuesEnabled", &T::changeValuesEnabled,
                {Dynamic(true), Dynamic(true), Dynamic(true)})
        .constructor<Ref<KsSprite>, Dynamic, int, int, double, double>(
            {Dynamic(), Dynamic(), Dynamic(10), Dynamic(3), Dynamic(0.4), Dynamic(0.05)});
}

}  // namespace kestrel
