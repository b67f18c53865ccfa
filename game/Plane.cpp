#include "game/Plane.h"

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
#include "game/DebrisPlane.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/PlayState.h"
#include "game/Shard.h"
#include "game/bullets/Bullet.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/RuntimeRandom.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenService.h"

using kestrel::KsG;
using platform::Dynamic;
using platform::Ref;
using platform::TweenService;

namespace {

// How far beyond either screen edge a plane flies before it turns back.
constexpr double TURN_MARGIN = 150;
constexpr double SWOOP = 80;
constexpr int SWOOP_BACK = 50;

}  // namespace

Plane::Plane() : kestrel::KsSprite(0, 0, Dynamic(Embed::PLANE)) {}

void Plane::afterConstruct() {
    kestrel::KsSprite::afterConstruct();
    pv = 1;
    speed = KsG::random->float_() + 4;
}

const KsG::NotifyCallback& Plane::bulletHitCallback() {
    // Weak: the object owns the callback, so a strong reference would keep it alive forever.
    if (!_bulletHit) _bulletHit = KsG::NotifyCallback::bindWeak(this, &Plane::collideBulletDCA);
    return _bulletHit;
}

void Plane::update(double elapsed) {
    kestrel::KsSprite::update(elapsed);
    set_x(inverted ? x + speed : x - speed);

    PlayState* battle = PlayState::current();
    if (battle && battle->bulletManager) {
        // The temporary reference keeps this object, and so its callback, alive through the call.
        KsG::overlap(Ref<kestrel::KsBasic>(this), battle->bulletManager->bulletDCA,
                     bulletHitCallback());
    }
    if ((x < -TURN_MARGIN && !inverted) || (x > G::width + TURN_MARGIN && inverted)) loop();
}

// A swoop: 80 pixels toward the middle band of the screen, a short pause, 50 pixels back.
void Plane::go() {
    const Ref<platform::Object> self(this);
    if (y < 0.75 * G::height) {
        TweenService::tween(self, 1.4, {{"y", y + SWOOP}})
            ->ease(platform::Quad::easeInOut)
            ->onComplete([this] { endDir(-SWOOP_BACK); });
    } else {
        TweenService::tween(self, 1.4, {{"y", y - SWOOP}})
            ->ease(platform::Quad::easeInOut)
            ->onComplete([this] { endDir(SWOOP_BACK); });
    }
}

void Plane::endDir(int dy) {
    // A timer holds no target, so the call keeps the plane itself.
    Ref<Plane> self(this);
    TweenService::timer(0.2 + KsG::random->float_() * 0.2)->onComplete([self, dy] {
        self->changeDir(dy);
    });
}

void Plane::changeDir(int dy) {
    TweenService::tween(Ref<platform::Object>(this), 1.5, {{"y", y + dy}})
        ->ease(platform::Quad::easeInOut);
}

void Plane::loop() {
    inverted = !inverted;
    // The picture faces left; a plane flying right shows it mirrored.
    scale->set_x(inverted ? -1 : 1);
    set_y(KsG::random->float_() * (G::height + 50) - 100);
    go();
}

void Plane::collideBulletDCA(Ref<kestrel::KsObject>, Ref<kestrel::KsObject> bullet) {
    if (!bullet || !bullet->exists || !bullet->active) return;
    // A plane is shot down at most once: later bullets of the same update fly on.
    if (!exists || pv <= 0) return;
    pv -= 1;
    if (pv <= 0) explode();
    if (auto shot = bullet.as<bullets::Bullet>()) {
        shot->end();
    } else {
        bullet->set_exists(false);
    }
}

void Plane::collideBulletCannon(Ref<kestrel::KsObject>, Ref<kestrel::KsObject>) {}

void Plane::explode() {
    KsG::sound->play(Dynamic("exploplane1"), 0.33);
    throwShards();
    maybeDropWreck();
    if (PlayState* battle = PlayState::current()) battle->shake(0.2, 12, 12);
    G::score += SCORE;
    end();
}

void Plane::throwShards() {
    PlayState* battle = PlayState::current();
    if (!battle) return;
    const double cx = x + width / 2;
    for (int i = 0; i < 3; ++i) {
        const double r1 = KsG::random->float_();
        const double r2 = KsG::random->float_();
        const double r3 = KsG::random->float_();
        const double s = 0.75 - 0.03 * i - 0.32 * r1;
        auto shard = platform::create<Shard>();
        shard->scale->set(s, s);
        shard->set_x(cx + (r2 - 0.5) * (10 * i + 40));
        shard->set_y(y + (r3 - 0.5) * (10 * i + 40));
        battle->haloGroup->add(shard);
        shard->start(0.06 * (i + 1));
    }
}

// One plane in six leaves a falling wreck; one wreck in five comes with a crash.
void Plane::maybeDropWreck() {
    if (!PlayState::current()) return;
    if (platform::RuntimeRandom::randomInt(6) != 0) return;
    if (platform::RuntimeRandom::randomInt(5) == 0) KsG::sound->play(Dynamic("crash"), 0.22);
    platform::create<DebrisPlane>(x, y, !inverted);
}

void Plane::end() {
    TweenService::stop(Ref<platform::Object>(this), nullptr, false, false);
    if (PlayState* battle = PlayState::current()) {
        if (battle->planeGroup) battle->planeGroup->remove(Ref<kestrel::KsBasic>(this), true);
    }
    kill();
}

void Plane::registerClass() {
    platform::ClassInfo::define<Plane>("Plane")
        .parent<kestrel::KsSprite>()
        .field("speed", &Plane::speed)
        .field("pv", &Plane::pv)
        .field("inverted", &Plane::inverted)
        .method("go", &Plane::go)
        .method("endDir", &Plane::endDir)
        .method("changeDir", &Plane::changeDir)
        .method("loop", &Plane::loop)
        .method("collideBulletDCA", &Plane::collideBulletDCA)
        .method("collideBulletCannon", &Plane::collideBulletCannon)
        .method("end", &Plane::end);
}
