/*
 * Implements the torpedo's two phases. fire runs the base shot, saves its course and speed,
 * multiplies the velocity by AIR_SPEED_FACTOR and starts an endless rocking tween on the angle.
 * Each later update tests the torpedo against the current battle's ship. The first update without
 * an overlap calls enterWater, which restores the saved course and speed, stops the rocking and
 * switches the animation. fired stays set afterwards; isAir alone ends the testing.
 */
#include "game/bullets/BulletTorpedo.h"

#include "engine/core/KsG.h"
#include "engine/display/addons/display/KsMouseSpring.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/system/KsSound.h"
#include "game/Embed.h"
#include "game/PlayState.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenService.h"

using kestrel::KsG;
using platform::Dynamic;
using platform::Ref;
using platform::TweenService;

namespace bullets {

namespace {
// Length of one swing of the rocking, from one side to the other.
constexpr double ROCK_SECONDS = 0.2;
}

BulletTorpedo::BulletTorpedo() : Bullet(Embed::TORPEDO) {}

void BulletTorpedo::afterConstruct() {
    Bullet::afterConstruct();
    // The torpedo shows an animated strip instead of the pre-rotated picture.
    loadGraphic(Dynamic(Embed::TORPEDO), true, 30, 20);
    animation->add("air", {0}, 7, true);
    animation->add("water", {1, 2}, 7, true);
    animation->play("air");
    isAir = true;
    // Still pooled, with a 10-pixel box centred like the base bullet's.
    set_exists(false);
    set_width(10);
    set_height(10);
    offset->set(5, 5);
    centerOffsets(true);
}

void BulletTorpedo::fire(double X, double Y, double Angle, int Weapon,
                         const Ref<kestrel::KsBasic>& source) {
    Bullet::fire(X, Y, Angle, Weapon, source);
    isAir = true;
    animation->play("air");
    saveVelocityX = velocity->x;
    saveVelocityY = velocity->y;
    saveAngle = angle;

    // Rocks to either side of its course while it crosses the deck.
    set_angle(saveAngle - ROCK);
    // Swings from ROCK below the course to ROCK above it, then reflects, without end. With a
    // course of 90 it moves between 84 and 96 until enterWater or end stops the tween.
    TweenService::tween(Ref<platform::Object>(this), ROCK_SECONDS,
                        {{"angle", saveAngle - ROCK + 2 * ROCK}}, false)
        ->ease(platform::Sine::easeInOut)
        ->reflect()
        ->repeat(-1);
    // A speed of 300 becomes 510 while the torpedo is over the deck.
    velocity->set(velocity->x * AIR_SPEED_FACTOR, velocity->y * AIR_SPEED_FACTOR);
    fired = true;
}

void BulletTorpedo::update(double elapsed) {
    Bullet::update(elapsed);
    // Only a fired torpedo in the air phase tests the ship. With no battle or no ship it counts as
    // off the deck and enters the water at once.
    if (!isAir || !fired) return;
    PlayState* battle = PlayState::current();
    const Ref<kestrel::KsSprite> ship = battle ? battle->ship : nullptr;
    const bool overDeck =
        ship && KsG::overlap(Ref<kestrel::KsBasic>(this), ship,
                             KsG::NotifyCallback::bind(this, &BulletTorpedo::collideShip));
    if (!overDeck) enterWater();
}

// Straight and at the shot's own speed from here on.
void BulletTorpedo::enterWater() {
    set_angle(saveAngle);
    isAir = false;
    // Stops only the angle tween; any other tween on the torpedo keeps running.
    TweenService::stop(Ref<platform::Object>(this), std::string("angle"), false, false);
    animation->play("water");
    // The saved velocity is the one before the air factor, so the 1.7 speed-up is undone.
    velocity->set(saveVelocityX, saveVelocityY);
}

void BulletTorpedo::collideShip(Ref<kestrel::KsObject>, Ref<kestrel::KsObject>) {}

void BulletTorpedo::registerClass() {
    platform::ClassInfo::define<BulletTorpedo>("bullets.BulletTorpedo")
        .parent<Bullet>()
        .field("isAir", &BulletTorpedo::isAir)
        .field("saveAngle", &BulletTorpedo::saveAngle)
        .field("saveVelocityX", &BulletTorpedo::saveVelocityX)
        .field("saveVelocityY", &BulletTorpedo::saveVelocityY)
        .field("fired", &BulletTorpedo::fired)
        .method("collideShip", &BulletTorpedo::collideShip);
}

}  // namespace bullets
