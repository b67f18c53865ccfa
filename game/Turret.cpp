#include "game/Turret.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/system/KsSound.h"
#include "game/BulletManager.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/PlayState.h"
#include "game/bullets/BulletCannon.h"
#include "game/bullets/BulletGun.h"
#include "game/bullets/BulletTorpedo.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/tween/TweenService.h"

using kestrel::KsG;
using kestrel::KsPoint;
using platform::Dynamic;
using platform::Ref;
using platform::TweenService;

namespace {

// What tells the three types apart at construction.
struct TurretLook {
    const std::string* image;
    int width;
    int height;
    double pivotX;
    double speedTurn;
};

const TurretLook& lookOf(int type) {
    static const TurretLook looks[] = {
        {&Embed::TURRET, 14, 8, 5, 5},
        {&Embed::TURRET2, 34, 18, 10, 2},
        {&Embed::TURRET3, 17, 21, 7, 2},
    };
    return looks[std::clamp(type, 0, 2)];
}

constexpr double CANNON_VOLUME = 0.43;
constexpr double ROCKET_VOLUME = 0.22;
constexpr double SECOND_CANNON_DELAY = 0.25;

// The smaller of the two ways round between two bearings, in degrees.
double shortestDifference(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

void shakeBattle() {
    if (PlayState* battle = PlayState::current()) battle->shake(0.2, 8, 8);
}

}  // namespace

Turret::Turret(int type) : kestrel::KsSprite(0, 0, nullptr), type(type) {
    position = KsPoint::get(0, 0);
    speedTurn = lookOf(type).speedTurn;
}

void Turret::afterConstruct() {
    kestrel::KsSprite::afterConstruct();
    const TurretLook& look = lookOf(type);
    loadGraphic(Dynamic(*look.image), false, look.width, look.height);
    // Offset and origin coincide, so x and y are the pivot the gun turns about.
    offset->set(look.pivotX, height / 2);
    origin->set(look.pivotX, height / 2);
}

void Turret::update(double elapsed) {
    kestrel::KsSprite::update(elapsed);
    checkInput();
    position->set(x, y);

    // angleBetween counts from straight up; the turret's angles count from +x.
    const double bearing = position->angleBetween(KsPoint::weak(KsG::mouse->x, KsG::mouse->y)) - 90;
    angle360 = bearing >= 0 ? bearing : bearing + 360;

    if (on) angleGoal = angle360;
    if (type == ANTI_AIRCRAFT) {
        angleTemp = angleGoal;
    } else if (memShot) {
        turnTowardGoal();
    }
    set_angle(angleTemp);
    normaliseAngle();
    tryFire();
}

void Turret::turnTowardGoal() {
    const double h = angle;
    const double g = angleGoal;
    const double d = std::fabs(g - h);
    const double step = std::min(d, speedTurn);
    if ((h > g && d < 180) || (g > h && d >= 180)) {
        angleTemp = h - step;
    } else if ((g > h && d < 180) || (h > g && d >= 180)) {
        angleTemp = h + step;
    }
    // Judged before this update's turn: a cannon still counts as moving in the update in which
    // it arrives, and fires in the next one.
    isMoving = g != h;
    // The launcher's goal follows the pointer, whose bearing the ship's drift shifts a little
    // every update; it counts as arrived once this update's turn reaches the goal.
    if (type != CANNON && shortestDifference(g, h) <= speedTurn) isMoving = false;
}

void Turret::normaliseAngle() {
    if (angle < 0) set_angle(angle + 360);
    if (angle > 360) set_angle(0);
}

void Turret::checkInput() {
    // Through the mouse's own questions: a mouse destroyed from the console has no buttons,
    // and reads as one whose buttons are up.
    const kestrel::KsMouse& mouse = *KsG::mouse;
    PlayState* battle = PlayState::current();
    const bool right = battle && battle->rightMouse;
    bool holds;
    if (type == ANTI_AIRCRAFT) {
        holds = !mouse.get_pressed() && !right;
    } else if (type == CANNON) {
        holds = mouse.get_justPressed();
    } else {
        holds = right;
    }
    on = holds;
    if (holds) memShot = true;
}

void Turret::tryFire() {
    const int row = std::clamp(type, 0, 2);
    if (on && row < static_cast<int>(G::BULLETS.size())) {
        timerFireMax = G::BULLETS[row][G::FIRE_DELAY];
    }
    const bool due = timerFire <= 0 && (on || memShot) && (!isMoving || type == ANTI_AIRCRAFT);
    if (timerFire > 0) {
        --timerFire;
    } else if (due) {
        memShot = false;
        fire();
        timerFire = timerFireMax - 1;
    } else {
        --timerFire;
    }
}

void Turret::fire() {
    if (type == ANTI_AIRCRAFT) {
        shoot(x, y, angle, platform::ClassInfo::of<bullets::BulletGun>());
    } else if (type == CANNON && ID == DELAYED_CANNON_ID) {
        fireDelayedCannon();
    } else if (type == CANNON) {
        fireCannon();
    } else {
        KsG::sound->play(Dynamic("rocket"), ROCKET_VOLUME);
        shoot(x, y, angle, platform::ClassInfo::of<bullets::BulletTorpedo>());
    }
}

void Turret::fireCannon() {
    KsG::sound->play(Dynamic("cannon3"), CANNON_VOLUME);
    shakeBattle();
    shoot(x, y, angle, platform::ClassInfo::of<bullets::BulletCannon>());
}

// The second cannon fires the same shot a quarter second late, from where it aimed now. Each
// action is its own tween without overwrite, so a later shot never cancels a pending one.
void Turret::fireDelayedCannon() {
    const Ref<platform::Object> self(this);
    const double shotX = x;
    const double shotY = y;
    const double shotAngle = angle;
    TweenService::tween(self, SECOND_CANNON_DELAY, {}, false)
        ->onComplete([this, shotX, shotY, shotAngle] {
            shoot(shotX, shotY, shotAngle, platform::ClassInfo::of<bullets::BulletCannon>());
        });
    TweenService::tween(self, SECOND_CANNON_DELAY, {}, false)->onComplete([] {
        KsG::sound->play(Dynamic("cannon4"), CANNON_VOLUME);
    });
    TweenService::tween(self, SECOND_CANNON_DELAY, {}, false)->onComplete([] { shakeBattle(); });
}

void Turret::shoot(double shotX, double shotY, double shotAngle,
                   const platform::ClassInfo* bulletClass) {
    PlayState* battle = PlayState::current();
    if (!battle || !battle->bulletManager) return;
    battle->bulletManager->fireBulletType(shotX, shotY, bulletClass, shotAngle,
                                          std::clamp(type, 0, 2), Ref<kestrel::KsBasic>(this));
}

void Turret::stopFire() { isFiring = false; }

void Turret::destroy() {
    if (position) position->put();
    position = nullptr;
    kestrel::KsSprite::destroy();
}

void Turret::registerClass() {
    platform::ClassInfo::define<Turret>("Turret")
        .parent<kestrel::KsSprite>()
        .field("on", &Turret::on)
        .field("timerFire", &Turret::timerFire)
        .field("timerFireMax", &Turret::timerFireMax)
        .field("isFiring", &Turret::isFiring)
        .field("angleGoal", &Turret::angleGoal)
        .field("type", &Turret::type)
        .field("decay", &Turret::decay)
        .field("angle360", &Turret::angle360)
        .field("angleTemp", &Turret::angleTemp)
        .field("speedTurn", &Turret::speedTurn)
        .field("isMoving", &Turret::isMoving)
        .field("memShot", &Turret::memShot)
        .field("position", &Turret::position)
        .method("tryFire", &Turret::tryFire)
        .method("checkInput", &Turret::checkInput)
        .method("fire", &Turret::fire)
        .method("stopFire", &Turret::stopFire)
        .constructor<int>({Dynamic(0)});
}
