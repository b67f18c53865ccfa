/*
 * Plays the menu as a chain of tweens, each step's onComplete calling the next: create builds
 * everything off-screen or invisible, the credits lead to setTitle1 and setTitle2, and the start
 * prompt's fade-in ends in setStart. update turns a click into leaveTitle while okStart is set and
 * into leaveBriefing while okContinue is set; each clears its flag first, so one click acts once.
 * leaveTitle leads to showTuto and setContinue, and leaveBriefing to showVardel, whose last timer
 * calls allowEnter. allowEnter drops every tween and switches to a new PlayState.
 */
#include "game/MenuState.h"

#include <string>

#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/core/KsSubState.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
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
#include "game/PlayState.h"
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
using kestrel::KsText;

namespace {
constexpr int CAMERA_BACKGROUND = static_cast<int>(0xFF131C1Bu);
constexpr int COVER = static_cast<int>(0xFF2A1A30u);
constexpr int WHITE = static_cast<int>(0xFFFFFFFFu);
const char* const MUSIC = "assets/intro.wav";
const char* const FONT = "assets/m23.ttf";
// Pictures wait above the screen at this height, tilted, until they drop in.
constexpr double ABOVE_SCREEN = -400;
constexpr double TILTED = -20;

// A tween of `target` with overwrite off, as every tween of the menu is.
Ref<platform::TweenHandle> tween(const Ref<platform::Object>& target, double seconds,
                                 const TweenService::EndValues& values = {}) {
    // Several tweens often run on one target at once: three bobs on the background, a fade-in and
    // a delayed fade-out on each credit.
    return TweenService::tween(target, seconds, values, false);
}

// An endless back-and-forth of `values`.
void bob(const Ref<platform::Object>& target, double seconds,
         const TweenService::EndValues& values) {
    // Endless, and reflect sends each repeat back the way it came: bob(back, 0.9, y + 16) moves y
    // down 16 pixels in 0.9 s, then back up in 0.9 s, and so on.
    tween(target, seconds, values)->repeat(-1)->ease(platform::Sine::easeInOut)->reflect();
}

Ref<KsSprite> picture(const std::string& image) {
    return platform::create<KsSprite>(0, 0, Dynamic(image));
}

// Left edge that centres the sprite: with a width of 680 and a 300-pixel sprite, 340 - 150 = 190.
double centredX(const KsSprite& sprite) { return G::width / 2.0 - sprite.width / 2; }

// A full-width, centred line at y 220 and size 46 that starts invisible; addCredits fades it in
// and out.
Ref<KsText> credit(const std::string& name) {
    auto text = platform::create<KsText>(0, 220, G::width, name, 46);
    text->set_antialiasing(false);
    text->set_alignment(std::string("center"));
    text->set_font(std::string(FONT));
    text->set_alpha(0);
    return text;
}

// The music's volume, when there is music at all (a missing track must not stop the menu).
void setMusicVolume(double volume) {
    // The sound front end and its music are both checked before use.
    if (KsG::sound && KsG::sound->music) KsG::sound->music->set_volume(volume);
}
}  // namespace

MenuState::MenuState(int maxSize) : kestrel::KsState(maxSize) {}

// The constructor is registered with a default of 0, so a menu made by name gets maxSize 0.
void MenuState::registerClass() {
    platform::ClassInfo::define<MenuState>("MenuState")
        .parent<kestrel::KsState>()
        .field("vardel", &MenuState::vardel)
        .field("okEnter", &MenuState::okEnter)
        .field("title", &MenuState::title)
        .field("tuto", &MenuState::tuto)
        .field("start", &MenuState::start)
        .field("cont", &MenuState::cont)
        .field("okStart", &MenuState::okStart)
        .field("briefing", &MenuState::briefing)
        .field("okContinue", &MenuState::okContinue)
        .field("spriteCursor", &MenuState::spriteCursor)
        .field("black", &MenuState::black)
        .field("name1", &MenuState::name1)
        .field("name2", &MenuState::name2)
        .method("setTitle1", &MenuState::setTitle1)
        .method("setTitle2", &MenuState::setTitle2)
        .method("tweenTitle", &MenuState::tweenTitle)
        .method("setStart", &MenuState::setStart)
        .method("allowEnter", &MenuState::allowEnter)
        .method("startSpeech", &MenuState::startSpeech)
        .method("startSpeech2", &MenuState::startSpeech2)
        .method("showTuto", &MenuState::showTuto)
        .method("setContinue", &MenuState::setContinue)
        .method("showVardel", &MenuState::showVardel)
        .constructor<int>({Dynamic(0)});
}

// Adding order sets drawing order: the cover goes over the background, the credits over the cover,
// and the pictures last.
void MenuState::create() {
    kestrel::KsState::create();
    spriteCursor = picture(Embed::CURSOR);
    KsG::mouse->load(Dynamic(spriteCursor->get_pixels()));
    // The music starts at 0.8 here; setTitle1 raises it to 1.0 when the title comes.
    KsG::sound->playMusic(Dynamic(std::string(MUSIC)), 1.0, false);
    setMusicVolume(0.8);
    KsG::cameras->set_bgColor(CAMERA_BACKGROUND);
    addBackground();
    black = platform::create<KsSprite>();
    // The cover is 10 pixels taller than the view.
    black->makeGraphic(G::width, G::height + 10, COVER);
    add(black);
    addCredits();
    // The score is reset here, before the next battle.
    G::score = 0;
    addPictures();
}

void MenuState::addBackground() {
    auto back = picture(Embed::BACKMENU2);
    // Scaled by 1.2 around the frame, then placed by frame size 8 pixels up and left of centre;
    // together with the 16-pixel bobs, this keeps it moving while it covers the view.
    back->scale->set(1.2, 1.2);
    back->set_x(G::width / 2.0 - back->frameWidth / 2.0 - 8);
    back->set_y(G::height / 2.0 - back->frameHeight / 2.0 - 8);
    add(back);
    bob(back, 0.9, {{"y", back->y + 16}});
    bob(back, 1.4, {{"x", back->x + 16}});
    // The scale bob goes from 1.2 to 1.26 and back every 2.4 s, next to the y bob (1.8 s) and the
    // x bob (2.8 s).
    bob(back->scale, 1.2, {{"x", 1.26}, {"y", 1.26}});
}

void MenuState::addCredits() {
    name1 = credit("TALOR BRENNIK");
    add(name1);
    name2 = credit("COM TORVIN");
    add(name2);
    // All four delays count from this call: the first credit shows from 1.0 s to 2.55 s, the
    // second from 3.0 s to 4.55 s, then setTitle1 runs.
    tween(name1, 0.4, {{"alpha", 1}})->ease(platform::Sine::easeOut)->delay(1.0);
    tween(name1, 0.25, {{"alpha", 0}})->ease(platform::Sine::easeIn)->delay(2.3);
    tween(name2, 0.4, {{"alpha", 1}})->ease(platform::Sine::easeOut)->delay(3.0);
    tween(name2, 0.25, {{"alpha", 0}})
        ->ease(platform::Sine::easeIn)
        ->delay(4.3)
        ->onComplete(Callback<void()>::bind(this, &MenuState::setTitle1));
}

void MenuState::addPictures() {
    vardel = platform::create<KsSprite>();
    // A sheet of 414×551 frames; stand holds frame 0, talk loops frames 0 and 1 at 11 fps, scream
    // loops frames 1 and 2 at 14 fps.
    vardel->loadGraphic(Dynamic(Embed::VARDEL), true, 414, 551);
    vardel->animation->add("stand", {0}, 1, false);
    vardel->animation->add("talk", {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0}, 11,
                           true);
    vardel->animation->add("scream", {1, 2}, 14, true);
    // Fully off the left edge, 50 pixels beyond its own width; showVardel slides it in to x = -50.
    vardel->set_x(-50 - vardel->width);
    vardel->set_y(0);
    add(vardel);
    vardel->animation->play(std::string("stand"));

    title = picture(Embed::TITLE);
    title->set_x(centredX(*title));
    title->set_y(ABOVE_SCREEN);
    add(title);

    briefing = picture(Embed::BRIEFING);
    briefing->set_x(centredX(*briefing));
    briefing->set_y(ABOVE_SCREEN);
    briefing->set_angle(TILTED);
    add(briefing);

    start = picture(Embed::START);
    cont = picture(Embed::CONTINUE);
    // Both prompts share one place 20 pixels above the bottom; they stay invisible until a
    // fade-in, and only one is shown at a time.
    for (const auto& prompt : {start, cont}) {
        prompt->set_x(centredX(*prompt));
        prompt->set_y(G::height - prompt->height - 20);
        prompt->set_alpha(0);
        prompt->set_angle(-5);
        add(prompt);
    }

    tuto = picture(Embed::TUTO);
    // The tutorial picture sits at (0, 0), invisible, until showTuto fades it in.
    tuto->set_alpha(0);
    add(tuto);
}

void MenuState::setTitle1() {
    setMusicVolume(1.0);
    // A tween of the menu itself with no end values only waits 0.4 s, then calls setTitle2.
    tween(Ref<MenuState>(this), 0.4)
        ->onComplete(Callback<void()>::bind(this, &MenuState::setTitle2));
}

void MenuState::setTitle2() {
    // The white flash is added last, so it covers everything, including the cover hidden below it
    // in the same update.
    auto flash = platform::create<KsSprite>();
    flash->makeGraphic(G::width, G::height + 10, WHITE);
    add(flash);
    tween(flash, 0.5, {{"alpha", 0}})->ease(platform::Sine::easeOut)->delay(0.1);
    black->set_visible(false);
    // The title drops from -400 to y 52 after 2 s; Back easing overshoots and settles, then
    // tweenTitle starts its bob from there.
    tween(title, 1.1, {{"y", 52}, {"angle", -6}})
        ->ease(platform::Back::easeOut)
        ->delay(2.0)
        ->onComplete(Callback<void()>::bind(this, &MenuState::tweenTitle));
    // Clicks are only taken once the prompt has fully appeared: setStart runs 3.5 s after this
    // step.
    tween(start, 0.4, {{"alpha", 1}})
        ->ease(platform::Sine::easeOut)
        ->delay(3.1)
        ->onComplete(Callback<void()>::bind(this, &MenuState::setStart));
    // Both prompts bob from now on, so the continue prompt is already moving when showTuto fades
    // it in.
    for (const auto& prompt : {start, cont}) {
        bob(prompt, 0.3, {{"y", prompt->y + 10}});
        bob(prompt, 0.45, {{"angle", 5}});
    }
}

void MenuState::tweenTitle() {
    // The bobs start where the drop ended: y 52 to 87, angle -6 to 6 and scale to 1.1, each at its
    // own period.
    bob(title, 0.61, {{"y", title->y + 35}});
    bob(title, 0.9, {{"angle", 6}});
    bob(title->scale, 0.78, {{"x", 1.1}, {"y", 1.1}});
}

void MenuState::setStart() { okStart = true; }

void MenuState::setContinue() { okContinue = true; }

void MenuState::allowEnter() {
    // Drops every tween, including the menu's endless bobs, before the switch.
    TweenService::reset();
    KsG::switchState(platform::create<PlayState>());
}

void MenuState::startSpeech() {
    // A 1-second wait on the menu before the speech, after the commander has slid in.
    tween(Ref<MenuState>(this), 1)
        ->onComplete(Callback<void()>::bind(this, &MenuState::startSpeech2));
}

void MenuState::startSpeech2() {
    KsG::sound->play(Dynamic(std::string("introSpeech")));
    vardel->animation->play(std::string("talk"));
}

void MenuState::showTuto() {
    // Relative to this call: the briefing drops from 0.2 s, the tutorial fades in from 1.5 s, and
    // the continue prompt from 1.9 s; the second click is taken only after 2.3 s.
    tween(tuto, 0.4, {{"alpha", 1}})->ease(platform::Sine::easeOut)->delay(1.5);
    tween(briefing, 1.1, {{"y", 15}, {"angle", 0}})->ease(platform::Back::easeOut)->delay(0.2);
    tween(cont, 0.4, {{"alpha", 1}})
        ->ease(platform::Sine::easeOut)
        ->delay(1.9)
        ->onComplete(Callback<void()>::bind(this, &MenuState::setContinue));
}

void MenuState::showVardel() {
    // The commander slides in from 0.9 s to 1.8 s; with startSpeech's 1-second wait, the speech
    // starts at about 2.8 s.
    tween(vardel, 0.9, {{"x", -50}})
        ->ease(platform::Sine::easeOut)
        ->delay(0.9)
        ->onComplete(Callback<void()>::bind(this, &MenuState::startSpeech));
    // Only fades the music when there is a track; the menu also runs without one.
    if (KsG::sound->music) {
        tween(KsG::sound->music, 1.3, {{"volume", 0}})->ease(platform::Sine::easeIn);
    }
    // The commander's gestures during the speech, then the battle.
    Ref<MenuState> self(this);
    // The timers keep their own copies of the sprite and of each animation name, so they do not
    // depend on this call's locals.
    const Ref<KsSprite> figure = vardel;
    const std::pair<double, const char*> gestures[] = {
        {9.25, "scream"}, {11.5, "talk"}, {13.8, "stand"}};
    // Each gesture is a no-value tween of the menu lasting the given seconds from this call:
    // scream at 9.25 s, talk at 11.5 s, stand at 13.8 s.
    for (const auto& [seconds, name] : gestures) {
        const std::string animationName = name;
        tween(self, seconds)->onComplete([figure, animationName] {
            figure->animation->play(animationName);
        });
    }
    // The battle starts 14 s after this call, just after the last gesture.
    tween(self, 14)->onComplete(Callback<void()>::bind(this, &MenuState::allowEnter));
}

void MenuState::destroy() {
    // update reads this flag, and both click flags are cleared, so no click acts after the menu is
    // destroyed.
    _destroyed = true;
    okStart = false;
    okContinue = false;
    kestrel::KsState::destroy();
}

void MenuState::update(double elapsed) {
    // The base update runs first, so the tweens' steps for this frame have already set the click
    // flags.
    kestrel::KsState::update(elapsed);
    // A destroyed menu made to exist again (the console can do both) takes no clicks: they
    // would fly out pictures that are gone.
    const bool clicked = !_destroyed && KsG::mouse->get_justPressed();
    if (clicked && okStart) leaveTitle();
    if (clicked && okContinue) leaveBriefing();
    // Checked every update, in every phase of the menu.
    FullscreenKey::update();
}

void MenuState::leaveTitle() {
    KsG::sound->play(Dynamic(std::string("exploplane1")));
    // Cleared before anything else, so a second click in the same phase does nothing.
    okStart = false;
    // The title stops bobbing where it is, scale included, before it flies out.
    TweenService::stop(title);
    TweenService::stop(title->scale);
    // The title goes back to its starting height and tilt after 0.4 s; Back easing pulls it down a
    // little before it rises, and then showTuto runs.
    tween(title, 0.75, {{"y", ABOVE_SCREEN}, {"angle", TILTED}})
        ->ease(platform::Back::easeIn)
        ->delay(0.4)
        ->onComplete(Callback<void()>::bind(this, &MenuState::showTuto));
    // The start prompt only fades out; its bob keeps running while it is invisible.
    tween(start, 0.3, {{"alpha", 0}})->ease(platform::Sine::easeIn);
}

void MenuState::leaveBriefing() {
    KsG::sound->play(Dynamic(std::string("exploplane1")));
    okContinue = false;
    // The briefing leaves after 0.8 s, while the tutorial fades from 0.3 s and the prompt at once;
    // showVardel runs when the briefing is gone.
    tween(briefing, 0.75, {{"y", ABOVE_SCREEN}, {"angle", TILTED}})
        ->ease(platform::Back::easeIn)
        ->delay(0.8)
        ->onComplete(Callback<void()>::bind(this, &MenuState::showVardel));
    tween(tuto, 0.3, {{"alpha", 0}})->ease(platform::Sine::easeIn)->delay(0.3);
    tween(cont, 0.3, {{"alpha", 0}})->ease(platform::Sine::easeIn);
}
