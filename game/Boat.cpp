/*
 * Drives one enemy boat from spawn to sinking. afterConstruct sets its hit points, the looping
 * two-frame picture, its turret and a random speed. The spawner then calls go(), which puts the
 * turret in the boat's row layer and starts an endless bob. Each update moves the boat by speed,
 * keeps the turret on deck and tests the hull against the cannon-shell pool; hits go through
 * collideBulletCannon and takeHit. end() is the one exit for both sinking and sailing out: it
 * explodes the boat, kills it and its turret, frees the row and removes both from the row's layer.
 */
#include "game/Boat.h"

#include <string>
#include <vector>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "engine/system/KsSound.h"
#include "game/BulletManager.h"
#include "game/Debris.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/PlayState.h"
#include "game/Shard.h"
#include "game/Splash.h"
#include "game/TurretBoat.h"
#include "game/bullets/Bullet.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/RuntimeRandom.h"
#include "platform/runtime/ToInt.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenService.h"

using kestrel::KsG;
using platform::Dynamic;
using platform::Ref;
using platform::TweenService;

namespace {

constexpr double BOB_HEIGHT = 7;
constexpr double BOB_SECONDS = 1.5;
// How far beyond either screen edge a boat sails before it ends.
constexpr double LEAVE_MARGIN = 150;
// The deck turret sits this far ahead of the boat's middle, toward the bow.
constexpr double TURRET_AHEAD = 37;

}  // namespace

Boat::Boat(bool inverted) : kestrel::KsSprite(0, 0, nullptr), inverted(inverted) {}

void Boat::afterConstruct() {
    kestrel::KsSprite::afterConstruct();
    pv = HIT_POINTS;
    loadGraphic(Dynamic(Embed::BOAT), true, 180, 46);
    animation->add("stand", {0, 1}, 5, true);
    animation->play("stand");
    // The turret is made here but only enters the display in go(), once row is known; placeTurret
    // moves it on each update.
    turret = platform::create<TurretBoat>();
    turret->set_x(x + 30);
    turret->set_y(y);
    if (inverted) {
        // Entered from the left: the picture is mirrored and the boat a little slower.
        scale->set_x(-1);
        // For a draw between 0 and 1 this gives 0.9 to 1.2 pixels per update, against 1.2 to 1.6
        // for a boat sailing left.
        speed = 0.9 + KsG::random->float_() * 0.3;
    } else {
        speed = 1.2 + KsG::random->float_() * 0.4;
    }
}

void Boat::go() {
    PlayState* battle = PlayState::current();
    // A row outside the battle's layers leaves the turret out of the display, but the boat still
    // bobs.
    if (battle && row >= 0 && row < static_cast<int>(battle->zGroups.size())) {
        battle->zGroups[row]->add(turret);
    }
    // The tween target reads y after this lift, so it is the spawn y: spawned at y 300, the boat
    // starts at 293 and eases down to 300 in 1.5 s. reflect with repeat(-1) then swings it back
    // and forth for good.
    set_y(y - BOB_HEIGHT);
    TweenService::tween(Ref<platform::Object>(this), BOB_SECONDS, {{"y", y + BOB_HEIGHT}}, false)
        ->repeat(-1)
        ->ease(platform::Sine::easeInOut)
        ->reflect();
}

const KsG::NotifyCallback& Boat::bulletHitCallback() {
    // Weak: the object owns the callback, so a strong reference would keep it alive forever.
    if (!_bulletHit) _bulletHit = KsG::NotifyCallback::bindWeak(this, &Boat::collideBulletCannon);
    return _bulletHit;
}

void Boat::update(double elapsed) {
    kestrel::KsSprite::update(elapsed);
    // The step ignores elapsed, so speed is in pixels per update, not per second.
    set_x(inverted ? x + speed : x - speed);
    // The turret is placed after the move so it follows the hull's new position in the same
    // update.
    placeTurret();

    PlayState* battle = PlayState::current();
    if (battle && battle->bulletManager) {
        // The temporary reference keeps this object, and so its callback, alive through the call.
        KsG::overlap(Ref<kestrel::KsBasic>(this), battle->bulletManager->bulletCannon,
                     bulletHitCallback());
    }
    // A boat sunk by this update's shells has ended already.
    if (exists && (x < -LEAVE_MARGIN || x > G::width + LEAVE_MARGIN)) end();
}

void Boat::placeTurret() {
    if (!turret) return;
    // For the 180 by 46 frame the middle is x + 90, so the turret sits at x + 127 sailing right
    // and at x + 53 sailing left, with its y at y + 28.
    const double ahead = inverted ? TURRET_AHEAD : -TURRET_AHEAD;
    turret->set_x(x + ahead + width / 2);
    turret->set_y(y + 5 + height / 2);
}

void Boat::collideBulletCannon(Ref<kestrel::KsObject>, Ref<kestrel::KsObject> bullet) {
    // Shells take 10 of the 20 hit points, so the second shell sinks the boat and scores.
    takeHit(bullet, SHELL_DAMAGE, true);
}

void Boat::collideBulletDCA(Ref<kestrel::KsObject>, Ref<kestrel::KsObject> bullet) {
    // Anti-aircraft bullets take 1 point and never score: twenty of them sink the boat without
    // points or explosion sound.
    takeHit(bullet, 1, false);
}

bool Boat::takeHit(const Ref<kestrel::KsObject>& bullet, int damage, bool scores) {
    // A bullet already spent this update, or inactive, passes through without damage.
    if (!bullet || !bullet->exists || !bullet->active) return false;
    // A boat is sunk at most once: later shells of the same update fly on.
    if (!exists || pv <= 0) return false;
    pv -= damage;
    if (pv <= 0) {
        if (scores) {
            G::score += SCORE;
            // One of two explosion sounds is picked at random, each played at its own volume.
            if (KsG::random->int_(0, 1) == 0) {
                KsG::sound->play(Dynamic("exploboat1"), 0.45);
            } else {
                KsG::sound->play(Dynamic("exploboat2"), 0.65);
            }
        }
        end();
    }
    // Every counted hit uses up the bullet, whether or not it sinks the boat: a pooled Bullet is
    // ended, and any other object only stops existing.
    if (auto shot = bullet.as<bullets::Bullet>()) {
        shot->end();
    } else {
        bullet->set_exists(false);
    }
    return true;
}

void Boat::end() {
    PlayState* battle = PlayState::current();
    // explode() adds its effects to the battle, so it runs only when there is one.
    if (battle) explode();
    kill();
    if (turret) turret->kill();
    if (!battle) return;

    // Frees the row for the next boat, passing 1 for a boat that entered from the left and 2
    // otherwise.
    battle->resetRowBoat(row, inverted ? 1 : 2);
    if (row >= 0 && row < static_cast<int>(battle->zGroups.size())) {
        const auto& layer = battle->zGroups[row];
        // The turret leaves the same row layer go() added it to.
        if (turret) layer->remove(turret, true);
        layer->remove(Ref<kestrel::KsBasic>(this), true);
    }
}

// Debris, the explosion, two sets of shards, the delayed splash and the strong shake.
void Boat::explode() {
    PlayState* battle = PlayState::current();
    const int pieces = 1 + platform::RuntimeRandom::randomInt(6);
    for (int i = 0; i < pieces; ++i) platform::create<Debris>(x, y);

    // The 320 by 220 explosion frame is offset up and left of the boat. Its 9 frames at 14 per
    // second last about 0.64 s, so the 0.8 s timer kills the sprite after the last frame.
    auto boom = platform::create<kestrel::KsSprite>(x - 90, y - 140);
    boom->loadGraphic(Dynamic(Embed::XPLOSION), true, 320, 220);
    boom->animation->add("boom", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 14, false);
    boom->animation->play("boom");
    battle->add(boom);
    TweenService::timer(0.8)->onComplete([boom] { boom->kill(); });

    // Nine shards go into the halo layer, starting at 0.06 s and then every 0.06 s until 0.54 s;
    // three more go into the main layer at 0.72, 0.78 and 0.84 s.
    throwShards(9, true, 0.06);
    throwShards(3, false, 0.72);

    // An empty tween on this boat serves as a 0.3 s delay before the splash.
    TweenService::tween(Ref<platform::Object>(this), 0.3, {}, false)->onComplete([this] {
        doSplash();
    });
    battle->shake(1, 50, 50);
}

void Boat::throwShards(int count, bool intoHalo, double firstDelay) {
    PlayState* battle = PlayState::current();
    const double cx = x + width / 2;
    for (int i = 0; i < count; ++i) {
        const double r1 = KsG::random->float_();
        const double r2 = KsG::random->float_();
        const double r3 = KsG::random->float_();
        // Later shards are smaller and spread wider. Shard 0 gets a scale of 0.5 to 0.8 and lands
        // within 55 px of the middle across; shard 8 gets 0.26 to 0.56 and up to 95 px.
        const double s = 0.8 - 0.03 * i - 0.3 * r1;
        auto shard = platform::create<Shard>();
        shard->scale->set(s, s);
        shard->set_x(cx + (r2 - 0.5) * (10 * i + 110));
        shard->set_y(y + (r3 - 0.5) * (10 * i + 100));
        if (intoHalo) {
            battle->haloGroup->add(shard);
        } else {
            battle->add(shard);
        }
        shard->start(firstDelay + 0.06 * i);
    }
}

void Boat::doSplash() {
    if (!PlayState::current()) return;
    // width / 16 gives 11 for a 180-wide boat.
    platform::create<Splash>(x + 10, y, platform::toInt(width / 16), 2.0);
}

void Boat::destroy() {
    // Releases the turret before the base class tears the sprite down.
    turret = nullptr;
    kestrel::KsSprite::destroy();
}

void Boat::registerClass() {
    // Registers the fields and methods reachable by name; the constructor's default argument makes
    // a boat sailing left.
    platform::ClassInfo::define<Boat>("Boat")
        .parent<kestrel::KsSprite>()
        .field("speed", &Boat::speed)
        .field("turret", &Boat::turret)
        .field("pv", &Boat::pv)
        .field("inverted", &Boat::inverted)
        .field("row", &Boat::row)
        .method("go", &Boat::go)
        .method("collideBulletDCA", &Boat::collideBulletDCA)
        .method("collideBulletCannon", &Boat::collideBulletCannon)
        .method("end", &Boat::end)
        .method("doSplash", &Boat::doSplash)
        .constructor<bool>({Dynamic(false)});
}
