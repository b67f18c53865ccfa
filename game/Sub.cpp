/*
 * Drives an enemy submarine that crosses the screen at a fixed step per update. Each update it
 * checks the bullet manager's torpedoes against itself through a weak callback to
 * collideBulletCannon. A hit takes 10 from pv. At 0 the submarine makes a Splash, adds score,
 * plays a sound and ends. end stops its tweens, clears its own flag on its rowSub entry, leaves
 * the sub layer and is killed. Passing 150 px beyond either edge also calls end.
 */
#include "game/Sub.h"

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
#include "game/Embed.h"
#include "game/G.h"
#include "game/PlayState.h"
#include "game/Splash.h"
#include "game/bullets/Bullet.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/tween/TweenService.h"

using platform::Ref;
using kestrel::KsG;
using kestrel::KsObject;

namespace {
constexpr int FRAME_WIDTH = 101;
constexpr int FRAME_HEIGHT = 25;
constexpr int START_PV = 10;
// Equal to START_PV, so the first torpedo sinks the submarine. collideBulletDCA takes 1 per hit,
// so it needs ten.
constexpr int TORPEDO_DAMAGE = 10;
constexpr int SCORE = 25;
// A submarine this far beyond either edge has left the battle.
constexpr double OUTSIDE = 150;
constexpr double SPLASH_STRENGTH = 7;
}  // namespace

Sub::Sub(bool inverted_) : kestrel::KsSprite(0, 0), pv(START_PV), inverted(inverted_) {}

void Sub::afterConstruct() {
    kestrel::KsSprite::afterConstruct();
    loadGraphic(platform::Dynamic(Embed::SUB), true, FRAME_WIDTH, FRAME_HEIGHT);
    animation->add("stand", {0, 1}, 5, true);
    animation->play(std::string("stand"));
    // A submarine running right is mirrored and gets base 0.2 and spread 0.2, against 0.3 and 0.3
    // for one running left.
    if (inverted) {
        scale->x = -1;
        speed = 0.2 + KsG::random->float_() * 0.2;
    } else {
        speed = 0.3 + KsG::random->float_() * 0.3;
    }
}

void Sub::registerClass() {
    platform::ClassInfo::define<Sub>("Sub")
        .parent<kestrel::KsSprite>()
        .field("speed", &Sub::speed)
        .field("pv", &Sub::pv)
        .field("inverted", &Sub::inverted)
        .field("row", &Sub::row)
        .method("go", &Sub::go)
        .method("collideBulletDCA", &Sub::collideBulletDCA)
        .method("collideBulletCannon", &Sub::collideBulletCannon)
        .method("explode", &Sub::explode)
        .method("end", &Sub::end)
        .constructor<bool>({platform::Dynamic(false)});
}

void Sub::go() {}

const KsG::NotifyCallback& Sub::bulletHitCallback() {
    // Weak: the object owns the callback, so a strong reference would keep it alive forever.
    if (!_bulletHit) _bulletHit = KsG::NotifyCallback::bindWeak(this, &Sub::collideBulletCannon);
    return _bulletHit;
}

void Sub::update(double elapsed) {
    kestrel::KsSprite::update(elapsed);
    // One speed step per update whatever elapsed is, so the pace follows the update rate.
    set_x(inverted ? x + speed : x - speed);
    PlayState* battle = PlayState::current();
    if (battle && battle->bulletManager) {
        // The temporary reference keeps this object, and so its callback, alive through the call.
        KsG::overlap(Ref<Sub>(this), battle->bulletManager->bulletTorpedo, bulletHitCallback());
    }
    // The exists check skips a submarine that a torpedo already ended during this update's
    // overlap.
    if (exists && (x < -OUTSIDE || x > G::width + OUTSIDE)) end();
}

bool Sub::canBeHit() const { return exists && pv > 0; }

void Sub::collideBulletDCA(const Ref<KsObject>&, const Ref<KsObject>& bullet) {
    auto shot = bullet.as<bullets::Bullet>();
    if (!shot || !shot->exists || !shot->active || !canBeHit()) return;
    pv -= 1;
    // Sinking this way ends the submarine without a splash, score or sound.
    if (pv <= 0) end();
    shot->end();
}

void Sub::collideBulletCannon(const Ref<KsObject>&, const Ref<KsObject>& bullet) {
    auto torpedo = bullet.as<bullets::Bullet>();
    // A second torpedo in the same update must not score the wreck again: it flies on.
    if (!torpedo || !torpedo->exists || !torpedo->active || !canBeHit()) return;
    pv -= TORPEDO_DAMAGE;
    if (pv <= 0) {
        // Runs before end, while x and y still place the wreck.
        explode();
        G::score += SCORE;
        KsG::sound->play(platform::Dynamic(std::string("explosub")));
        end();
    }
    // The torpedo is spent even when the submarine survives.
    torpedo->end();
}

void Sub::explode() {
    // The returned Ref is dropped, and the splash's own tweens keep it alive. A width of 101 gives
    // (101 + 56) / 16 ≈ 9.8, truncated to 9 columns, with mid 5.
    platform::create<Splash>(x - 20, y, static_cast<int>((width + 56) / 16), SPLASH_STRENGTH);
}

void Sub::end() {
    Ref<Sub> self(this);  // the layer may hold the last reference
    platform::TweenService::stop(self, nullptr, false, false);
    if (PlayState* battle = PlayState::current()) {
        if (row >= 0 && row < static_cast<int>(battle->rowSub.size())) {
            // Clears flag 1 when running right and flag 2 otherwise. A row index out of range
            // skips this step.
            battle->rowSub[row].clearFlag(inverted ? 1 : 2);
        }
        if (battle->subGroup) battle->subGroup->remove(self, true);
    }
    kill();
}
