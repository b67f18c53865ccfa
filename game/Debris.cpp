/*
 * Runs a debris piece through three timed stages. afterConstruct gives it a random black
 * rectangle, puts it in the battle's effect layer and hides it. An empty tween of 0.05 to 0.35 s
 * then calls init, which shows the piece, rolls whether it is a strong throw and whether it
 * smokes, starts the smoke and sets its velocity and gravity. A second empty tween calls end after
 * FLIGHT seconds; end releases the smoke, stops the tweens, leaves the layer and destroys the
 * piece.
 */
#include "game/Debris.h"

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
#include "game/PlayState.h"
#include "game/WreckSmoke.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/RuntimeRandom.h"
#include "platform/tween/TweenService.h"

using platform::Callback;
using platform::Ref;
using platform::RuntimeRandom;
using platform::TweenService;
using kestrel::KsG;

namespace {
constexpr int BLACK = static_cast<int>(0xFF000000u);
constexpr int SMOKE_ROOM = 30;
constexpr int GRAVITY = 550;
// Seconds a thrown piece flies before it removes itself.
constexpr double FLIGHT = 3;

double randomFloat() { return KsG::random->float_(); }
}  // namespace

Debris::Debris(double x_, double y_, bool isEnd_)
    : kestrel::KsExtendedSprite(x_, y_), isEnd(isEnd_) {}

void Debris::afterConstruct() {
    kestrel::KsExtendedSprite::afterConstruct();
    // Each side is 5 to 24 pixels: the cast drops the fraction of 5 plus 20 times a draw below 1.
    const int w = static_cast<int>(5 + 20 * randomFloat());
    const int h = static_cast<int>(5 + 20 * randomFloat());
    makeGraphic(w, h, BLACK);
    if (PlayState* battle = PlayState::current()) battle->fxGroup->add(Ref<Debris>(this));
    set_visible(false);
    TweenService::tween(Ref<Debris>(this), 0.05 + 0.3 * randomFloat(), {}, false)
        ->onComplete(Callback<void()>::bind(this, &Debris::init));
}

void Debris::registerClass() {
    platform::ClassInfo::define<Debris>("Debris")
        .parent<kestrel::KsExtendedSprite>()
        .field("mega", &Debris::mega)
        .field("fume", &Debris::fume)
        .field("isEnd", &Debris::isEnd)
        .field("emitCannon", &Debris::emitCannon)
        .method("init", &Debris::init)
        .method("end", &Debris::end)
        .constructor<double, double, bool>(
            {platform::Dynamic(0.0), platform::Dynamic(0.0), platform::Dynamic(false)});
}

void Debris::init() {
    set_visible(true);
    // Rolled at init, once per piece.
    mega = RuntimeRandom::randomInt(100) < 15;
    // A closing-explosion piece always smokes; other pieces smoke 70 times in 100.
    fume = isEnd || RuntimeRandom::randomInt(100) < 70;
    if (fume) startSmoke();
    throwPiece();
    TweenService::tween(Ref<Debris>(this), FLIGHT, {}, false)
        ->onComplete(Callback<void()>::bind(this, &Debris::end));
}

void Debris::startSmoke() {
    emitCannon = WreckSmoke::make(SMOKE_ROOM);
    // The closing explosions smoke with larger puffs.
    if (isEnd) emitCannon->scale->set(1.5, 1.5, 1.5, 1.5, 2, 2, 2, 2);
    // A steady stream, one puff every 0.04 s.
    emitCannon->start(false, 0.04, 0);
}

void Debris::throwPiece() {
    if (mega) {
        // A strong throw goes sideways at exactly 700 px/s either way and upward at 400 to 1200
        // px/s. A normal throw goes up to 500 px/s sideways and 50 to 750 px/s up, with negative y
        // pointing up against the positive gravity.
        velocity->x = RuntimeRandom::randomInt(2) == 0 ? -700 : 700;
        velocity->y = -400 - 800 * randomFloat();
    } else {
        velocity->x = -500 + 1000 * randomFloat();
        velocity->y = -50 - 700 * randomFloat();
    }
    // Drag mirrors the sideways throw at 0.8 of its size: a throw of 700 gives -560.
    drag->x = -0.8 * velocity->x;
    setGravity(0, GRAVITY, 0, 0, 10, 10);
    hasGravity = true;
}

void Debris::update(double elapsed) {
    kestrel::KsExtendedSprite::update(elapsed);
    // Spins 2 degrees per update, whatever the elapsed time.
    set_angle(angle + 2);
    // The smoke follows the piece.
    if (fume && emitCannon) emitCannon->setPosition(x, y);
}

void Debris::end() {
    Ref<Debris> self(this);  // the layer and the tweens may hold the last references
    // Only a smoking piece made an emitter to hand back.
    if (fume) WreckSmoke::drop(emitCannon);
    // Stops the piece's tweens before it is destroyed.
    TweenService::stop(self, nullptr, true, false);
    if (PlayState* battle = PlayState::current()) battle->fxGroup->remove(self, false);
    destroy();
}
