/*
 * Sets a shot-down plane's wreck moving and tears it down after a fixed fall. afterConstruct shows
 * the plane picture in the battle's effect layer, throws it sideways in the plane's direction with
 * a slight upward kick, and turns on gravity and smoke. It then schedules end after FALL seconds
 * through an empty tween. Each update spins the wreck and moves the smoke emitter onto it; end
 * releases the emitter, stops the tweens, leaves the layer and destroys the wreck.
 */
#include "game/DebrisPlane.h"

#include "engine/core/KsG.h"
#include "engine/display/addons/display/KsMouseSpring.h"
#include "engine/display/particles/KsTypedEmitter.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRandom.h"
#include "game/Embed.h"
#include "game/PlayState.h"
#include "game/WreckSmoke.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/tween/TweenService.h"

using platform::Callback;
using platform::Ref;
using platform::TweenService;
using kestrel::KsG;

namespace {
constexpr int PLANE_SMOKE_ROOM = 40;
constexpr int PLANE_GRAVITY = 550;
// Seconds the wreck falls before it removes itself.
constexpr double FALL = 2.8;

double planeRandomFloat() { return KsG::random->float_(); }
}  // namespace

DebrisPlane::DebrisPlane(double x_, double y_, bool toLeft)
    : kestrel::KsExtendedSprite(x_, y_, platform::Dynamic(Embed::PLANE)), _toLeft(toLeft) {}

void DebrisPlane::afterConstruct() {
    kestrel::KsExtendedSprite::afterConstruct();
    if (PlayState* battle = PlayState::current()) battle->fxGroup->add(Ref<DebrisPlane>(this));
    // Thrown on in the plane's direction, slowing down.
    if (_toLeft) {
        // Left throws go at 380 to 430 px/s and right throws at 340 to 390 px/s, with the drag's
        // sign flipped to match.
        velocity->x = -380 - 50 * planeRandomFloat();
        drag->x = 50;
    } else {
        velocity->x = 340 + 50 * planeRandomFloat();
        drag->x = -50;
    }
    // A small upward kick of 30 to 50 px/s comes before the gravity of 550 takes over.
    velocity->y = -30 - 20 * planeRandomFloat();
    setGravity(0, PLANE_GRAVITY, 0, 0, 10, 10);
    hasGravity = true;
    startSmoke();
    TweenService::tween(Ref<DebrisPlane>(this), FALL, {}, false)
        ->onComplete(Callback<void()>::bind(this, &DebrisPlane::end));
}

void DebrisPlane::registerClass() {
    platform::ClassInfo::define<DebrisPlane>("DebrisPlane")
        .parent<kestrel::KsExtendedSprite>()
        .field("emitCannon", &DebrisPlane::emitCannon)
        .method("end", &DebrisPlane::end)
        .constructor<double, double, bool>(
            {platform::Dynamic(0.0), platform::Dynamic(0.0), platform::Dynamic(false)});
}

void DebrisPlane::startSmoke() {
    emitCannon = WreckSmoke::make(PLANE_SMOKE_ROOM);
    // Eight scale values from 0.4 up to 0.7 keep the plane's puffs small.
    emitCannon->scale->set(0.4, 0.4, 0.5, 0.5, 0.6, 0.6, 0.7, 0.7);
    // One puff every 0.03 s, a denser stream than a debris piece's 0.04 s.
    emitCannon->start(false, 0.03, 0);
}

void DebrisPlane::update(double elapsed) {
    kestrel::KsExtendedSprite::update(elapsed);
    // Spins 2 degrees per update, the opposite way from a debris piece.
    set_angle(angle - 2);
    if (emitCannon) emitCannon->setPosition(x, y);
}

void DebrisPlane::end() {
    Ref<DebrisPlane> self(this);  // the layer and the tweens may hold the last references
    // A wreck always starts smoke, so it always hands the emitter back.
    WreckSmoke::drop(emitCannon);
    TweenService::stop(self, nullptr, true, false);
    if (PlayState* battle = PlayState::current()) battle->fxGroup->remove(self, false);
    destroy();
}
