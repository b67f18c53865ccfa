/*
 * Builds the screen shown after the battle and drives it by tween timing rather than by state.
 * create hands the cursor bitmap to the mouse, then adds the background, the commander, the score
 * and a dark cover that fades out. A 2.5 s tween on the state itself makes the commander scream
 * when it ends. The score's x tween ends at 2.6 + 0.75 = 3.35 s and sets okChange. From then on,
 * update leaves for the menu on a mouse press.
 */
#include "game/ScoreState.h"

#include <string>

#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/core/KsSubState.h"
#include "engine/display/text/KsText.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/system/KsSound.h"
#include "game/Embed.h"
#include "game/FullscreenKey.h"
#include "game/G.h"
#include "game/MenuState.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/tween/TweenService.h"

using platform::Callback;
using platform::Dynamic;
using platform::Ref;
using platform::TweenService;
using kestrel::KsG;
using kestrel::KsSprite;

namespace {
constexpr int SCORE_COVER = static_cast<int>(0xFF2A1A30u);
const char* const SCORE_FONT = "assets/m23.ttf";
// The score starts flying in after this many seconds.
constexpr double SCORE_DELAY = 2.6;

// Every tween on this screen goes through here with the same last argument; create calls it with
// no end values, as a plain timer for onComplete.
Ref<platform::TweenHandle> scoreTween(const Ref<platform::Object>& target, double seconds,
                                      const TweenService::EndValues& values = {}) {
    return TweenService::tween(target, seconds, values, false);
}
}  // namespace

ScoreState::ScoreState(int maxSize) : kestrel::KsState(maxSize) {}

// The constructor is registered with a default of 0, so a by-name creation needs no argument.
void ScoreState::registerClass() {
    platform::ClassInfo::define<ScoreState>("ScoreState")
        .parent<kestrel::KsState>()
        .field("vardel", &ScoreState::vardel)
        .field("okChange", &ScoreState::okChange)
        .field("spriteCursor", &ScoreState::spriteCursor)
        .method("setChange", &ScoreState::setChange)
        .method("speak", &ScoreState::speak)
        .constructor<int>({Dynamic(0)});
}

void ScoreState::create() {
    kestrel::KsState::create();
    // This sprite only lends its pixels to the mouse cursor; it is never added to the state.
    spriteCursor = platform::create<KsSprite>(0, 0, Dynamic(Embed::CURSOR));
    KsG::mouse->load(Dynamic(spriteCursor->get_pixels()));
    add(platform::create<KsSprite>(0, 0, Dynamic(Embed::BACKMENU)));
    addCommander();
    scoreTween(Ref<ScoreState>(this), 2.5)
        ->onComplete(Callback<void()>::bind(this, &ScoreState::speak));
    addScore();
    // The screen fades in from dark; the cover stays, transparent.
    auto cover = platform::create<KsSprite>(-25, -25);
    // The cover is 50 px larger in each direction and offset by -25, so it overhangs every screen
    // edge by 25 px.
    cover->makeGraphic(G::width + 50, G::height + 50, SCORE_COVER);
    add(cover);
    scoreTween(cover, 0.4, {{"alpha", 0}})->ease(platform::Sine::easeIn);
}

void ScoreState::addCommander() {
    vardel = platform::create<KsSprite>();
    vardel->loadGraphic(Dynamic(Embed::VARDEL), true, 414, 551);
    vardel->animation->add("stand", {0}, 1, false);
    vardel->animation->add("talk", {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0}, 11,
                           true);
    // Plays nine frames at 10 fps, about 0.9 s, without looping, and ends on frame 0.
    vardel->animation->add("scream", {1, 2, 2, 2, 2, 2, 2, 1, 0}, 10, false);
    // Starts fully off the left edge: with a 414 px frame, x = -464. Between 0.9 s and 1.8 s it
    // slides to -50.
    vardel->set_x(-50 - vardel->width);
    vardel->set_y(0);
    add(vardel);
    vardel->animation->play(std::string("stand"));
    scoreTween(vardel, 0.9, {{"x", -50}})->ease(platform::Sine::easeOut)->delay(0.9);
}

void ScoreState::addScore() {
    auto score = platform::create<kestrel::KsText>(0, 0, 200, "" + std::to_string(G::score), 72);
    score->set_font(std::string(SCORE_FONT));
    score->set_x(100);
    score->set_y(250);
    // Starts invisible at (100, 250) and at a tenth of its size. After 2.6 s it moves to x 350 and
    // grows to full size with an overshoot, fading in over 0.6 s.
    score->set_alpha(0);
    score->scale->set(0.1, 0.1);
    add(score);
    // Only this tween sets okChange, so clicks before the number has arrived are ignored.
    scoreTween(score, 0.75, {{"x", score->x + 250}})
        ->ease(platform::Back::easeOut)
        ->delay(SCORE_DELAY)
        ->onComplete(Callback<void()>::bind(this, &ScoreState::setChange));
    scoreTween(score->scale, 0.75, {{"x", 1}, {"y", 1}})
        ->ease(platform::Back::easeOut)
        ->delay(SCORE_DELAY);
    scoreTween(score, 0.6, {{"alpha", 1}})->ease(platform::Sine::easeOut)->delay(SCORE_DELAY);
}

void ScoreState::setChange() { okChange = true; }

void ScoreState::speak() { vardel->animation->play(std::string("scream")); }

void ScoreState::update(double elapsed) {
    kestrel::KsState::update(elapsed);
    FullscreenKey::update();
    // okChange is cleared before the switch, so no second press starts another switch. The tween
    // service is reset before the menu is created.
    if (KsG::mouse->get_justPressed() && okChange) {
        TweenService::reset();
        okChange = false;
        KsG::switchState(platform::create<MenuState>());
    }
}
