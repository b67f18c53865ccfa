/*
 * Runs one explosion fragment through a chain of timers after the creator calls start. start waits
 * out the delay and calls show. show reveals the shard and, 0.1 s later, calls setWhite. setWhite
 * tints it and starts the shrink tween, whose completion calls end. end takes the shard out of the
 * battle's halo layer and kills it.
 */
#include "game/Shard.h"

#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "game/Embed.h"
#include "game/PlayState.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/tween/TweenService.h"

using platform::Callback;
using platform::Ref;
using platform::TweenService;

namespace {
constexpr int DARK = static_cast<int>(0xFF0D0D1Au);
constexpr int SHARD_WHITE = static_cast<int>(0xFFFFFFFFu);
// Dark for this long after showing up, then white.
constexpr double DARK_SECONDS = 0.1;
// The shrink begins this long after the shard turns white. A started shard therefore lasts its
// delay plus 0.1 + 0.05 + 0.2 = 0.35 s.
constexpr double SHRINK_DELAY = 0.05;
constexpr double SHRINK_SECONDS = 0.2;
}  // namespace

Shard::Shard() : kestrel::KsSprite(0, 0) {}

void Shard::afterConstruct() {
    kestrel::KsSprite::afterConstruct();
    loadGraphic(platform::Dynamic(Embed::XPLOSHARD));
    // x, y is the middle of the picture.
    offset = kestrel::KsPoint::get(width / 2, height / 2);
    // Tinted dark and hidden, so nothing shows before start's delay has run out.
    set_color(DARK);
    set_visible(false);
}

void Shard::registerClass() {
    platform::ClassInfo::define<Shard>("Shard")
        .parent<kestrel::KsSprite>()
        .method("start", &Shard::start, {platform::Dynamic(0.0)})
        .method("show", &Shard::show)
        .method("setWhite", &Shard::setWhite)
        .method("end", &Shard::end);
}

void Shard::start(double delay) {
    TweenService::timer(delay)->onComplete(Callback<void()>::bind(this, &Shard::show));
}

void Shard::show() {
    set_visible(true);
    TweenService::timer(DARK_SECONDS)->onComplete(Callback<void()>::bind(this, &Shard::setWhite));
}

void Shard::setWhite() {
    set_color(SHARD_WHITE);
    // Halves whatever scale the shard has at this moment, so a shard its creator scaled to 2 ends
    // at 1.
    TweenService::tween(scale, SHRINK_SECONDS, {{"x", scale->x / 2}, {"y", scale->y / 2}})
        ->delay(SHRINK_DELAY)
        ->onComplete(Callback<void()>::bind(this, &Shard::end));
}

void Shard::end() {
    Ref<Shard> self(this);  // the layer may hold the last reference
    if (PlayState* battle = PlayState::current()) {
        // Without a battle or a halo layer, the shard is only killed.
        if (battle->haloGroup) battle->haloGroup->remove(self, true);
    }
    kill();
}
