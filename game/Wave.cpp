/*
 * Plays one short wave decoration and removes it after 0.9 s. afterConstruct places the wave at
 * random so its whole frame starts on screen, and adds it to the battle's wave layer. It then
 * starts tweens on the wave: a 50 px drift left, a 5 px bob up and back, and a fade out. A last,
 * empty tween calls end when the life is over. end stops the tweens, takes the wave off the layer
 * and destroys it.
 */
#include "game/Wave.h"

#include "engine/core/KsG.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsRandom.h"
#include "game/Embed.h"
#include "game/G.h"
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
constexpr int WAVE_FRAME_WIDTH = 50;
constexpr int WAVE_FRAME_HEIGHT = 14;
// The whole life of a wave; it fades out over its last 0.15 s.
constexpr double LIFE = 0.9;
constexpr double FADE = 0.15;
}  // namespace

Wave::Wave() : kestrel::KsSprite(0, 0) {}

void Wave::afterConstruct() {
    kestrel::KsSprite::afterConstruct();
    loadGraphic(platform::Dynamic(Embed::WAVE), true, WAVE_FRAME_WIDTH, WAVE_FRAME_HEIGHT);
    animation->add("stand", {0, 1, 1, 2}, 5, false);
    // Upper bounds leave room for the frame: x runs up to G::width − 50 and y up to G::height −
    // 14.
    set_x(kestrel::KsG::random->float_(0, G::width - WAVE_FRAME_WIDTH));
    set_y(kestrel::KsG::random->float_(0, G::height - WAVE_FRAME_HEIGHT));
    if (PlayState* battle = PlayState::current()) battle->waveGroup->add(Ref<Wave>(this));
    animation->play(std::string("stand"));

    Ref<Wave> self(this);
    // x − 50 is taken once, from the random start.
    TweenService::tween(self, LIFE, {{"x", x - 50}}, false)->ease(platform::Sine::easeInOut);
    // Reflecting once runs up 0.45 s and back 0.45 s, so the bob takes the full 0.9 s life.
    TweenService::tween(self, 0.45, {{"y", y - 5}}, false)
        ->ease(platform::Sine::easeOut)
        ->repeat(1)
        ->reflect();
    // The wave starts opaque, so this one leaves it at 1.
    TweenService::tween(self, FADE, {{"alpha", 1}}, false)->ease(platform::Sine::easeOut);
    // Starts at 0.9 − 0.15 = 0.75 s, so alpha reaches 0 exactly as the life ends.
    TweenService::tween(self, FADE, {{"alpha", 0}}, false)
        ->ease(platform::Sine::easeIn)
        ->delay(LIFE - FADE);
    // Acts as a 0.9 s timer that also holds the wave until end.
    TweenService::tween(self, LIFE, {}, false)
        ->onComplete(Callback<void()>::bind(this, &Wave::end));
}

void Wave::registerClass() {
    platform::ClassInfo::define<Wave>("Wave").parent<kestrel::KsSprite>().method("end", &Wave::end);
}

void Wave::end() {
    Ref<Wave> self(this);  // the tweens and the layer may hold the last references
    // Stops any tween still running, so none writes to the wave after destroy.
    TweenService::stop(self, nullptr, true, false);
    if (PlayState* battle = PlayState::current()) battle->waveGroup->remove(self, false);
    destroy();
}
