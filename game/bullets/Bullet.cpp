/*
 * Implements the base projectile. afterConstruct loads the image once and leaves the bullet
 * pooled. fire places the bullet, reads speed and range from its weapon row, aims it with a random
 * spread and turns it on. Each update lets the engine move it, ends it once travelled() exceeds
 * the range, and shows it from the first update after the shot. end only clears its existence and
 * stops its tweens, so the sprite can be fired again; destroy returns the pooled start point and
 * drops the references.
 */
#include "game/bullets/Bullet.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/KsG.h"
#include "engine/display/addons/display/KsMouseSpring.h"
#include "engine/core/group/KsTypedSpriteGroup.h"
#include "engine/display/particles/KsTypedEmitter.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "engine/system/KsSound.h"
#include "game/G.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"
#include "platform/tween/TweenService.h"

using kestrel::KsG;
using kestrel::KsPoint;
using platform::Dynamic;
using platform::Ref;

namespace bullets {

namespace {

constexpr int ROTATIONS = 45;
constexpr double START_SIZE = 10;
constexpr double FLIGHT_SIZE = 12;

// A column of the weapon table's row, 0 while there is no such row.
int weaponValue(int weapon, int column) {
    // Guards the table index, so an unknown weapon reads speed and range 0 instead of going out of
    // bounds.
    if (weapon < 0 || weapon >= static_cast<int>(G::BULLETS.size())) return 0;
    return G::BULLETS[weapon][column];
}

}  // namespace

Bullet::Bullet(std::string imgString)
    : kestrel::KsExtendedSprite(0, 0, nullptr), imgString(std::move(imgString)) {}

Bullet::~Bullet() = default;

void Bullet::afterConstruct() {
    kestrel::KsExtendedSprite::afterConstruct();
    loadRotatedGraphic(Dynamic(imgString), ROTATIONS, -1, false, true);
    start = KsPoint::get(0, 0);
    // Pooled until the manager fires it.
    set_exists(false);
    set_width(START_SIZE);
    set_height(START_SIZE);
    offset->set(width * 0.5, height * 0.5);
    centerOffsets(true);
}

void Bullet::fire(double X, double Y, double Angle, int Weapon, const Ref<kestrel::KsBasic>&) {
    set_x(X);
    set_y(Y);
    start->set(X, Y);
    weapon = Weapon;
    speed = weaponValue(Weapon, SPEED_COLUMN);
    range = weaponValue(Weapon, RANGE_COLUMN);
    acceleration->set(0, 0);

    // A random fraction is spread over the range SPREAD to either side of Angle. With Angle 90 and
    // a draw of 0.25: 90 + 3 - 6 = 87 degrees.
    const double spread = Angle + KsG::random->float_() * (2 * SPREAD) - SPREAD;
    set_angle(spread);
    // Degrees to radians for the velocity. At speed 300 and 87 degrees the velocity is about
    // (15.7, 299.6).
    const double radians = std::numbers::pi * spread / 180;
    velocity->set(std::cos(radians) * speed, std::sin(radians) * speed);
    // One step ahead at once, so the shot leaves the muzzle in the update it is fired.
    set_x(x + velocity->x * KsG::elapsed);
    set_y(y + velocity->y * KsG::elapsed);

    set_width(FLIGHT_SIZE);
    set_height(FLIGHT_SIZE);
    set_exists(true);
    // Shown from its first update after the shot.
    set_visible(false);
    // Reset here, so the first update after the shot raises the timer to 1 and shows the bullet.
    timer = 0;
}

int Bullet::travelled() const {
    // The distance adds the origin to the position before comparing it with the firing point, and
    // toInt turns it into whole pixels. For example, dx 30 and dy 40 give 50.
    const double dx = x + origin->x - start->x;
    const double dy = y + origin->y - start->y;
    return platform::toInt(std::sqrt(dx * dx + dy * dy));
}

void Bullet::update(double elapsed) {
    kestrel::KsExtendedSprite::update(elapsed);
    // The test is strict: with range 200, a bullet 201 pixels out ends in this update, and one at
    // exactly 200 does not.
    if (range < travelled()) end();
    ++timer;
    if (timer > 0) set_visible(true);
}

void Bullet::end() {
    set_exists(false);
    // Stops the tweens running on this bullet, so a pooled bullet carries none of them into its
    // next shot.
    platform::TweenService::stop(Ref<platform::Object>(this), nullptr, true, false);
}

void Bullet::destroy() {
    // start came from KsPoint::get and is handed back with put. The field is nulled so a second
    // destroy cannot return the same point twice.
    if (start) start->put();
    start = nullptr;
    from = nullptr;
    target = nullptr;
    trail = nullptr;
    emitCannon = nullptr;
    kestrel::KsExtendedSprite::destroy();
}

void Bullet::registerClass() {
    platform::ClassInfo::define<Bullet>("bullets.Bullet")
        .parent<kestrel::KsExtendedSprite>()
        .field("start", &Bullet::start)
        .field("speed", &Bullet::speed)
        .field("range", &Bullet::range)
        .field("weapon", &Bullet::weapon)
        .field("from", &Bullet::from)
        .field("target", &Bullet::target)
        .field("type", &Bullet::type)
        .field("imgString", &Bullet::imgString)
        .field("timer", &Bullet::timer)
        .field("trail", &Bullet::trail)
        .field("emitCannon", &Bullet::emitCannon)
        .method("fire", &Bullet::fire, {Dynamic()})
        .method("end", &Bullet::end)
        .noFactory();
}

}  // namespace bullets
