/*
 * Builds a splash of water columns and a spray burst, then takes itself apart. afterConstruct
 * works out mid and the left columns' target heights. It adds the left columns, then mirrored
 * right columns, starts the spray, and starts an 8 s tween that calls end. Each column's grow
 * tween calls fallSplash with that column's index. The fall tween then calls removeSplash, which
 * takes the column off the splash layer and destroys it. The tween lambdas capture a Ref to the
 * splash, so it stays alive while any column tween runs. end hands the emitter back to the
 * battle's idle pool and empties arraySplash.
 */
#include "game/Splash.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/display/particles/KsEmitterMode.h"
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
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/tween/TweenService.h"

using platform::Callback;
using platform::Ref;
using platform::TweenService;
using kestrel::KsSprite;

namespace {
// Columns stand this many pixels apart.
constexpr double COLUMN_STEP = 14;
constexpr int SPRAY_PARTICLES = 75;
// The splash object ends after every column has fallen and the spray has died.
constexpr double LIFE = 8;

double splashRandomFloat() { return kestrel::KsG::random->float_(); }
}  // namespace

Splash::Splash(double x_, double y_, int nb_, double maxH_) : x(x_), y(y_), nb(nb_), maxH(maxH_) {}

void Splash::afterConstruct() {
    // Integer ceiling of half the count: nb 5 gives 3, nb 4 gives 2, and nb 0 gives 0, which means
    // no columns, though the spray still starts.
    mid = static_cast<int>(std::ceil(nb * 0.5));
    for (int i = 0; i < mid; ++i) {
        // The height grows with i, linearly plus a square term. For maxH 7 and mid 3, before the
        // random part: i 0 gives 0.6, i 1 gives 0.6 + 6.4/3 + 0.09 ≈ 2.82, and i 2 gives ≈ 5.23.
        arrayH.push_back(0.6 + (maxH - 0.6) * i / mid + 0.09 * i * i + 0.3 * splashRandomFloat());
    }
    // Left columns rise from low to high, each a little slower than the last.
    for (int i = 0; i < mid; ++i) {
        // Rise times are 0.4 s for i 0, 0.56 s for i 1 and 0.72 s for i 2.
        addColumn(x + COLUMN_STEP * i, arrayH[i] + 0.9 * splashRandomFloat(), 0.4 + 0.16 * i);
    }
    // Right columns mirror the left ones without repeating the middle one.
    for (int i = 1; i < mid; ++i) {
        // Right column i takes the slot after the left ones and the height of left column mid-1-i.
        // With mid 3, i 1 stands at x+42 with arrayH[1] and rises in 0.82 s. i 2 stands at x+56
        // with arrayH[0] and rises in 0.66 s. That makes 2·mid−1 columns in all, so nb 4 gives 3.
        addColumn(x + COLUMN_STEP * (mid + i - 1), arrayH[mid - 1 - i] + 0.9 * splashRandomFloat(),
                  std::max(0.98 - 0.16 * i, 0.08));
    }
    startSpray();
    // A tween with no properties works as an 8 s timer that also holds the splash.
    TweenService::tween(Ref<Splash>(this), LIFE, {}, false)
        ->onComplete(Callback<void()>::bind(this, &Splash::end));
}

void Splash::registerClass() {
    platform::ClassInfo::define<Splash>("Splash")
        .field("x", &Splash::x)
        .field("y", &Splash::y)
        .field("nb", &Splash::nb)
        .field("mid", &Splash::mid)
        .field("maxH", &Splash::maxH)
        .field("arrayH", &Splash::arrayH)
        .field("arraySplash", &Splash::arraySplash)
        .field("emitWater", &Splash::emitWater)
        .method("fallSplash", &Splash::fallSplash)
        .method("removeSplash", &Splash::removeSplash)
        .method("end", &Splash::end)
        .constructor<double, double, int, double>();
}

void Splash::addColumn(double columnX, double targetScaleY, double seconds) {
    auto column = platform::create<KsSprite>(columnX, y, platform::Dynamic(Embed::FLOTTE));
    // The column grows upward from its base.
    column->origin->y = column->height - 2;
    column->scale->y = 0.6;
    column->scale->x = 1.2;
    // Read before push_back, so it is this column's slot in arraySplash. fallSplash and
    // removeSplash find the column by this slot.
    const int index = static_cast<int>(arraySplash.size());
    Ref<Splash> self(this);
    TweenService::tween(column->scale, seconds, {{"y", targetScaleY}, {"x", 0.9}})
        ->ease(platform::Expo::easeOut)
        ->onComplete([self, index] { self->fallSplash(index); });
    // Without a battle, the column is still tweened and stored but belongs to no layer.
    if (PlayState* battle = PlayState::current()) battle->splashGroup->add(column);
    arraySplash.push_back(column);
}

void Splash::startSpray() {
    PlayState* battle = PlayState::current();
    // Every setting a splash changes is set below, so an ended spray serves as it is.
    emitWater = battle ? battle->idleSpray.take(x + COLUMN_STEP * mid, y) : nullptr;
    // No battle, or no idle spray to reuse, so a new emitter is made.
    if (!emitWater) {
        emitWater =
            platform::create<kestrel::KsTypedEmitter>(x + COLUMN_STEP * mid, y, SPRAY_PARTICLES);
        emitWater->loadParticles(platform::Dynamic(Embed::WATERPART), SPRAY_PARTICLES, 16, true);
    }
    emitWater->launchMode = kestrel::KsEmitterMode::CIRCLE;
    if (battle) battle->fxGroup->add(emitWater);
    emitWater->speed->set(-150, -400, -130, -260);
    emitWater->acceleration->set(0, 140, 0, 200, -25, 160, 25, 220);
    emitWater->alpha->set(0.9, 1, 0.2, 0.45);
    emitWater->keepScaleRatio = true;
    emitWater->scale->set(0.5, 0.5, 1, 1, 3, 3, 7, 7);
    emitWater->launchAngle->set(85, 95);
    emitWater->angularVelocity->set(-120, 120, -40, 40);
    emitWater->lifespan->set(2.5, 2.8);
    // Every particle at once.
    emitWater->start(true, 0, 0);
}

void Splash::fallSplash(int index) {
    // end empties arraySplash, so fall callbacks still pending after it fail this check and do
    // nothing.
    if (index < 0 || index >= static_cast<int>(arraySplash.size())) return;
    const Ref<KsSprite>& column = arraySplash[index];
    if (!column) return;
    Ref<Splash> self(this);
    // Fall time shrinks with distance from index mid. With mid 3, index 0 falls in 1.04 s and
    // index 3 in 1.1 s.
    TweenService::tween(column->scale, 1.1 - 0.02 * std::abs(index - mid), {{"y", 0}, {"x", 1.2}})
        ->ease(platform::Cubic::easeIn)
        ->onComplete([self, index] { self->removeSplash(index); });
}

void Splash::removeSplash(int index) {
    if (index < 0 || index >= static_cast<int>(arraySplash.size())) return;
    // Held as a copy rather than a reference, so the column stays alive through destroy after the
    // layer lets it go.
    Ref<KsSprite> column = arraySplash[index];
    if (!column) return;
    TweenService::stop(column, nullptr, true, false);
    // The column goes back to the pools with its scale; nothing may write to that point later.
    TweenService::stop(column->scale, nullptr, true, false);
    if (PlayState* battle = PlayState::current()) battle->splashGroup->remove(column, true);
    column->destroy();
}

void Splash::end() {
    Ref<Splash> self(this);  // the tween that called this may hold the last reference
    if (emitWater) {
        if (PlayState* battle = PlayState::current()) {
            // Taken off the effects layer and handed to the idle pool, so a later startSpray can
            // reuse it.
            battle->fxGroup->remove(emitWater, false);
            battle->idleSpray.give(std::move(emitWater));
        } else {
            emitWater->destroy();
        }
        // Clearing it means a second end leaves the spray alone.
        emitWater = nullptr;
    }
    // Stops the 8 s tween when end is called before it finishes.
    TweenService::stop(self, nullptr, false, false);
    arraySplash.clear();
}
