/*
 * Builds the volume tray: a translucent strip with the text "VOLUME" and ten level bars, hidden
 * above the stage. show moves it to the top, sets how many bars are bright from the front end's
 * volume and starts a one-second hold. update counts that hold down, then slides the tray upward.
 * Once the tray is hidden, update deactivates it and saves the mute and volume settings.
 */
#include "engine/system/ui/KsSoundTray.h"

#include <cmath>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/services/util/KsSave.h"
#include "engine/system/KsAssets.h"
#include "engine/system/KsSound.h"
#include "platform/backend/Application.h"
#include "platform/display/list/Bitmap.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Stage.h"
#include "platform/display/text/TextField.h"
#include "platform/display/text/TextFormat.h"
#include "platform/media/Sound.h"
#include "platform/runtime/AnonObject.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Math.h"

namespace kestrel {

using platform::make;
using platform::Ref;

namespace {

constexpr int BAR_COUNT = 10;
constexpr int TRAY_HEIGHT = 30;
constexpr const char* BEEP = "assets/sounds/beep";

}  // namespace

KsSoundTray::KsSoundTray() {
    set_visible(false);
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);
    buildDisplay();
    // This is measured after buildDisplay, so the height includes the children and the tray starts
    // fully above the top.
    set_y(-get_height());
    set_visible(false);
}

void KsSoundTray::buildDisplay() {
    auto background =
        make<platform::Bitmap>(make<platform::BitmapData>(_width, TRAY_HEIGHT, true, 0x7F000000));
    screenCenter();
    addChild(background);

    auto text = make<platform::TextField>();
    text->set_width(_width);
    text->set_height(TRAY_HEIGHT);
    text->set_multiline(true);
    text->set_wordWrap(true);
    text->set_selectable(false);
    text->set_embedFonts(true);
    text->set_defaultTextFormat(platform::TextFormat(KsAssets::FONT_DEFAULT, 8, 0xFFFFFF, {}, {},
                                                     {}, {}, {}, std::string("center")));
    text->set_text("VOLUME");
    text->set_y(16);
    addChild(text);

    for (int i = 0; i < BAR_COUNT; ++i) {
        // Bar i is 4 wide and i+1 tall at y 14-i, so all bottoms line up at y 15. For example, bar
        // 0 spans 14 to 15 and bar 9 spans 5 to 15.
        auto bar = make<platform::Bitmap>(make<platform::BitmapData>(4, i + 1, false, -1));
        bar->set_x(10 + 6 * i);
        bar->set_y(14 - i);
        addChild(bar);
        _bars.push_back(bar);
    }
}

void KsSoundTray::update(double ms) {
    // ms is in milliseconds and _timer in seconds. The slide begins on the call after the hold
    // reaches zero.
    if (_timer > 0) {
        _timer -= ms / 1000;
        return;
    }
    double hidden = -get_height();
    // The tray rises at twice the game height per second. For example, a height of 480 and 16 ms
    // moves it 15.36 pixels.
    if (get_y() > hidden) set_y(get_y() - ms / 1000 * KsG::height * 2);
    // This is a separate check, not an else, so the tray is hidden and saved in the same call that
    // it reaches the top.
    if (get_y() <= hidden) {
        set_visible(false);
        active = false;
        saveSoundSettings();
    }
}

void KsSoundTray::saveSoundSettings() {
    // Nothing is saved unless the save data is an anonymous object and the sound front end exists.
    if (!KsG::save || !KsG::save->data.isAnon() || !KsG::sound) return;
    KsG::save->data.anonObject()->set("mute", KsG::sound->muted);
    KsG::save->data.anonObject()->set("volume", KsG::sound->volume);
    KsG::save->flush();
}

void KsSoundTray::show(bool silent) {
    if (!silent) beep();
    _timer = 1;
    set_y(0);
    set_visible(true);
    active = true;
    int bright = 0;
    if (KsG::sound && !KsG::sound->muted)
        bright = platform::Math::floor(KsG::sound->volume * 10 + 0.5);
    for (int i = 0; i < static_cast<int>(_bars.size()); ++i) {
        _bars[static_cast<std::size_t>(i)]->set_alpha(i < bright ? 1.0 : 0.5);
    }
}

void KsSoundTray::beep() {
    Ref<platform::Sound> sound = KsAssets::getSound(BEEP);
    // Without the beep asset the tray shows silently: a null source never reaches a sound.
    if (!sound || !KsG::sound) return;
    if (Ref<KsSound> beep = KsG::sound->load(platform::Dynamic(sound))) beep->play();
}

void KsSoundTray::screenCenter() {
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);
    platform::Stage* stage = platform::Application::stage();
    double stageWidth = stage ? stage->get_stageWidth() : 0;
    double gameX = KsG::game ? KsG::game->get_x() : 0;
    // The tray is centred by its nominal width, not its measured one, minus the game object's x.
    // For example, stage 800, _width 80 and scale 2 give 320 minus that x.
    set_x((stageWidth - _width * _defaultScale) * 0.5 - gameX);
}

void KsSoundTray::registerClass() {
    using T = KsSoundTray;
    platform::ClassInfo::define<T>("kestrel.system.ui.KsSoundTray")
        .field("active", &T::active)
        .field("_timer", &T::_timer)
        .field("_width", &T::_width)
        .field("_defaultScale", &T::_defaultScale)
        .method("update", &T::update)
        .method("show", &T::show, {platform::Dynamic(false)})
        .method("screenCenter", &T::screenCenter);
}

}  // namespace kestrel
