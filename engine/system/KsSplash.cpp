/*
 * Runs the start-up splash as an engine state. create saves and overrides the camera background,
 * the fixed timestep, auto-pause and the keyboard, starts five timers and the jingle, and puts a
 * logo sprite and a name text on the stage. Each timer firing calls timerCallback, which draws the
 * next logo piece through _functions and recolours the name from _colors. After the fifth piece
 * both objects fade out. The sprite's fade calls onComplete, which restores the saved settings,
 * removes both objects and hands over to an instance of nextState.
 */
#include "engine/system/KsSplash.h"

#include <cstddef>

#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/services/util/KsTimer.h"
#include "engine/services/KsEase.h"
#include "engine/services/KsTween.h"
#include "engine/services/TweenOptions.h"
#include "engine/services/tweens/NumTween.h"
#include "engine/system/KsAssets.h"
#include "engine/system/KsSound.h"
#include "engine/system/KsVersion.h"
#include "platform/backend/Application.h"
#include "platform/display/list/Graphics.h"
#include "platform/display/list/Sprite.h"
#include "platform/display/list/Stage.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFormat.h"
#include "platform/media/Sound.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"

namespace kestrel {

using platform::Ref;

namespace {

// timerCallback indexes _functions and _colors by _curPart up to this count, so both vectors need
// at least this many entries.
constexpr int PIECE_COUNT = 5;
// Both fades last this long, so the handover to the next state comes this long after the fifth
// piece.
constexpr double FADE_SECONDS = 3;
constexpr const char* JINGLE = "assets/sounds/kestrel";

struct Point {
    double x;
    double y;
};

// One opaque fill through the points and back to the first.
void fillPolygon(platform::Graphics& graphics, int color, std::initializer_list<Point> points) {
    graphics.beginFill(color, 1);
    // The point list must not be empty, since its first element is read without a check.
    graphics.moveTo(points.begin()->x, points.begin()->y);
    for (auto it = points.begin() + 1; it != points.end(); ++it) graphics.lineTo(it->x, it->y);
    graphics.lineTo(points.begin()->x, points.begin()->y);
    graphics.endFill();
}

// Can be null, and every use in this file checks it first.
platform::Stage* stage() { return platform::Application::stage(); }

// Tweens the object's alpha to 0 with a quadratic ease-out. Display objects of the platform are
// not reachable by name, so the value goes to the alpha setter directly.
void fadeOut(const Ref<platform::DisplayObject>& object, const TweenCallback& onComplete) {
    TweenOptions options;
    options.ease = EaseFunction(&KsEase::quadOut);
    options.onComplete = onComplete;
    // The tween starts from the object's current alpha, and the lambda holds its own copy of the
    // Ref.
    KsTween::num(object->get_alpha(), 0, FADE_SECONDS, options,
                 [object](double alpha) { object->set_alpha(alpha); });
}

}  // namespace

// maxSize is passed on unchanged to KsState.
KsSplash::KsSplash(int maxSize) : KsState(maxSize) { _curPart = 0; }

void KsSplash::create() {
    // Each setting is cached before it is overridden so that onComplete can put back exactly what
    // was there.
    _cachedBgColor = KsG::cameras->get_bgColor();
    // The cast keeps the bit pattern of the literal, alpha FF and zero colour, in the int that
    // set_bgColor takes.
    KsG::cameras->set_bgColor(static_cast<int>(0xFF000000));
    _cachedTimestep = KsG::fixedTimestep;
    KsG::fixedTimestep = false;
    _cachedAutoPause = KsG::autoPause;
    KsG::autoPause = false;
    if (KsG::keys) KsG::keys->enabled = false;

    // timerCallback ignores which timer fired and takes the next piece by count. These delays
    // therefore only set when pieces appear, not which piece appears.
    _times = {0.041, 0.184, 0.334, 0.495, 0.636};
    // Each entry equals the fill colour of the _functions entry at the same index, so the name
    // takes the colour of the piece just drawn.
    _colors = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
    _functions = {platform::Callback<void()>::bind(this, &KsSplash::drawGreen),
                  platform::Callback<void()>::bind(this, &KsSplash::drawYellow),
                  platform::Callback<void()>::bind(this, &KsSplash::drawRed),
                  platform::Callback<void()>::bind(this, &KsSplash::drawBlue),
                  platform::Callback<void()>::bind(this, &KsSplash::drawLightBlue)};
    startTimers();

    // Without a stage both sizes are 0, and onResize then puts the sprite and text at the origin.
    int width = stage() ? stage()->get_stageWidth() : 0;
    int height = stage() ? stage()->get_stageHeight() : 0;
    _sprite = platform::make<platform::Sprite>();
    if (stage()) stage()->addChild(_sprite);
    // The pieces are drawn into this one Graphics without clearing, so each new piece adds to the
    // earlier ones.
    _gfx = _sprite->get_graphics();

    _text = platform::make<platform::TextField>();
    _text->set_selectable(false);
    _text->set_embedFonts(true);
    _text->set_defaultTextFormat(platform::TextFormat(KsAssets::FONT_DEFAULT, 16, 0xFFFFFF, {}, {},
                                                      {}, {}, {}, std::string("center")));
    _text->set_text(KsVersion::ENGINE_NAME);
    if (stage()) stage()->addChild(_text);

    onResize(width, height);
    playJingle();
}

void KsSplash::playJingle() {
    Ref<platform::Sound> jingle = KsAssets::getSound(JINGLE);
    // A missing jingle leaves the splash silent rather than handing the platform nothing.
    if (!jingle || !KsG::sound) return;
    if (Ref<KsSound> sound = KsG::sound->load(platform::Dynamic(jingle))) sound->play();
}

void KsSplash::timerCallback(const Ref<KsTimer>&) {
    // _curPart stops at PIECE_COUNT, so later firings do nothing. A null _text, which destroy
    // sets, also stops drawing.
    if (_curPart >= PIECE_COUNT || !_text) return;
    const auto part = static_cast<std::size_t>(_curPart);
    _functions[part]();
    _text->set_textColor(_colors[part]);
    _text->set_text(KsVersion::ENGINE_NAME);
    _curPart += 1;
    // For example, the fifth firing draws index 4 (light blue) and raises _curPart to 5. Only that
    // call starts the fade.
    if (_curPart == PIECE_COUNT) startFadeOut();
}

// This is a diamond of radius 37 around the sprite origin. Each corner piece below shares two of
// its vertices: yellow meets (0,-37) and (-37,0), and the whole logo spans -50 to 50 before
// scaling.
void KsSplash::drawGreen() {
    fillPolygon(*_gfx, 0x00B922,
                {{0, -37}, {1, -37}, {37, 0}, {37, 1}, {1, 37}, {0, 37}, {-37, 1}, {-37, 0}});
}

void KsSplash::drawYellow() {
    fillPolygon(*_gfx, 0xFFC132, {{-50, -50}, {-25, -50}, {0, -37}, {-37, 0}, {-50, -25}});
}

void KsSplash::drawRed() {
    fillPolygon(*_gfx, 0xF5274E, {{50, -50}, {25, -50}, {1, -37}, {37, 0}, {50, -25}});
}

void KsSplash::drawBlue() {
    fillPolygon(*_gfx, 0x3641FF, {{-50, 50}, {-25, 50}, {0, 37}, {-37, 1}, {-50, 25}});
}

void KsSplash::drawLightBlue() {
    fillPolygon(*_gfx, 0x04CDFB, {{50, 50}, {25, 50}, {1, 37}, {37, 1}, {50, 25}});
}

void KsSplash::onResize(int width, int height) {
    // This runs before create has built the objects, so it returns then.
    if (!_sprite || !_text) return;
    double scaleX = KsG::game ? KsG::game->get_scaleX() : 1;
    double scaleY = KsG::game ? KsG::game->get_scaleY() : 1;
    _sprite->set_x(width * 0.5);
    // The sprite's y is set before the text reads it on the next lines.
    _sprite->set_y(height * 0.5 - 20 * scaleY);
    // The width is divided by scaleX so that, after scaling, the text spans the whole stage and
    // its centred alignment centres the name. For example, width 640 with scale 2 gives 320, which
    // scales back to 640.
    _text->set_width(width / scaleX);
    _text->set_x(0);
    _text->set_y(_sprite->get_y() + 80 * scaleY);
    _text->set_scaleX(scaleX);
    _sprite->set_scaleX(scaleX);
    _text->set_scaleY(scaleY);
    _sprite->set_scaleY(scaleY);
}

void KsSplash::onComplete(const Ref<KsTween>&) {
    // This runs only from the sprite's fade. The text's fade has no callback and lasts just as
    // long.
    KsG::cameras->set_bgColor(_cachedBgColor);
    KsG::fixedTimestep = _cachedTimestep;
    KsG::autoPause = _cachedAutoPause;
    if (KsG::keys) KsG::keys->enabled = true;
    if (stage()) {
        stage()->removeChild(_sprite);
        stage()->removeChild(_text);
    }
    // Without a state to follow there is nothing to hand over to: the splash stays on black.
    if (!nextState || !KsG::game) return;
    // A null result from the instance ends the handover here, with no state requested.
    Ref<KsState> next = nextState->createInstance().as<KsState>();
    if (!next) return;
    if (KsG::game->_state && KsG::game->_state->isTransitionNeeded()) {
        KsG::game->_state->transitionToState(next);
    } else {
        KsG::game->_requestedState = next;
    }
    // This is set in both branches of the handover.
    KsG::game->_gameJustStarted = true;
}

void KsSplash::destroy() {
    // Clearing _text makes any later timer firing return at timerCallback's guard before it
    // indexes the cleared vectors.
    _sprite = nullptr;
    _gfx = nullptr;
    _text = nullptr;
    _times.clear();
    _colors.clear();
    _functions.clear();
    KsState::destroy();
}

void KsSplash::startTimers() {
    // The timers are not stored in the splash.
    for (double time : _times)
        platform::make<KsTimer>(time, TimerCallback::bind(this, &KsSplash::timerCallback), 1);
}

void KsSplash::startFadeOut() {
    fadeOut(_sprite, TweenCallback::bind(this, &KsSplash::onComplete));
    // Only the sprite's fade carries the completion callback, so onComplete runs once.
    fadeOut(_text, nullptr);
}

void KsSplash::registerClass() {
    using S = KsSplash;
    // nextState is settable by name. The default constructor argument 0 matches maxSize's default
    // in the header.
    platform::ClassInfo::define<S>("kestrel.system.KsSplash")
        .parent<KsState>()
        .staticField("nextState", &S::nextState)
        .field("_sprite", &S::_sprite)
        .field("_gfx", &S::_gfx)
        .field("_text", &S::_text)
        .field("_times", &S::_times)
        .field("_colors", &S::_colors)
        .field("_curPart", &S::_curPart)
        .field("_cachedBgColor", &S::_cachedBgColor)
        .field("_cachedTimestep", &S::_cachedTimestep)
        .field("_cachedAutoPause", &S::_cachedAutoPause)
        .method("create", &S::create)
        .method("onResize", &S::onResize)
        .method("timerCallback", &S::timerCallback)
        .method("drawGreen", &S::drawGreen)
        .method("drawYellow", &S::drawYellow)
        .method("drawRed", &S::drawRed)
        .method("drawBlue", &S::drawBlue)
        .method("drawLightBlue", &S::drawLightBlue)
        .method("onComplete", &S::onComplete)
        .constructor<int>({platform::Dynamic(0)});
}

}  // namespace kestrel
