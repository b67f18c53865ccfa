/*
 * Runs the engine's sound hub: music is held on its own, and every other sound comes from the
 * recycling group `list`. The master volume and mute switch flow from key presses through
 * set_volume, applyVolume and volumeHandler into the save slot. Sounds are made through
 * recycleSound, so load, play and stream reuse free members instead of growing the group. pause,
 * resume, destroy and the focus handlers each treat the music first and then walk the group by
 * index. update must be called each frame: it advances the sounds and then reads the volume keys.
 */
#include "engine/core/frontEnds/SoundFrontEnd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/input/KsInputState.h"
#include "engine/input/keyboard/KsKeyboard.h"
#include "engine/services/util/KsSave.h"
#include "engine/system/ui/KsSoundTray.h"
#include "engine/system/KsSound.h"
#include "platform/media/Sound.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/system/Assets.h"

#include "platform/runtime/AnonObject.h"
#include "platform/runtime/Trace.h"

namespace kestrel {

using platform::Dynamic;
using platform::Ref;

namespace {

constexpr const char* LOAD_WARNING =
    "KsG.loadSound() requires either\nan embedded sound or a URL to work.";

// False while no keyboard is bound, so the volume keys do nothing until there is one.
bool keysJustReleased(const std::vector<int>& keys) {
    return KsG::keys && KsG::keys->checkKeyArrayState(keys, KsInputState::JUST_RELEASED);
}

// The value stored under `key` in the save slot; null when there is none.
Dynamic savedValue(const char* key) { return KsG::save ? KsG::save->data.field(key) : Dynamic(); }

// Falls back to a trace when the log front end is not there yet, so the warning is not dropped.
void warn(const std::string& text) {
    if (KsG::log) {
        KsG::log->warn(text);
    } else {
        KS_TRACE(text);
    }
}

// Does nothing while there is no game or no sound tray.
void showTray() {
    if (KsG::game && KsG::game->soundTray) KsG::game->soundTray->show(false);
}

}  // namespace

// Prefs are read last, after the defaults, so saved values override them. They go through
// applyVolume, so reading them writes nothing back, and no volumeHandler has been set yet to be
// told.
SoundFrontEnd::SoundFrontEnd() {
    volume = 1.0;
    list = platform::make<KsTypedGroup<KsSound>>();
    soundTrayEnabled = true;
    muted = false;
    loadSavedPrefs();
}

// The one music sound is reused: a playing track is stopped before the new asset loads. persist
// lets it survive destroy(false), and it is not in `list`, so group calls leave it alone.
void SoundFrontEnd::playMusic(const Dynamic& asset, double volume_, bool looped) {
    if (!music) {
        music = platform::make<KsSound>();
    } else if (music->active) {
        music->stop();
    }
    music->loadEmbedded(asset, looped, false, nullptr);
    music->set_volume(volume_);
    music->persist = true;
    music->play();
}

Ref<KsSound> SoundFrontEnd::load(const Dynamic& embeddedSound, double volume_, bool looped,
                                 bool autoDestroy, bool autoPlay, const Dynamic& url,
                                 const CompleteCallback& onComplete) {
    // A source is required; when both are given, the embedded sound wins and the URL is ignored.
    if (embeddedSound.isNull() && url.isNull()) {
        warn(LOAD_WARNING);
        return nullptr;
    }
    Ref<KsSound> sound = recycleSound();
    if (!embeddedSound.isNull()) {
        sound->loadEmbedded(embeddedSound, looped, autoDestroy, onComplete);
    } else {
        sound->loadStream(url.toString(), looped, autoDestroy, onComplete);
    }
    sound->set_volume(volume_);
    if (autoPlay) sound->play();
    return sound;
}

Ref<platform::Sound> SoundFrontEnd::cache(const std::string& embeddedSound) {
    return platform::Assets::getSound(embeddedSound, true);
}

void SoundFrontEnd::cacheAll() {
    for (const std::string& id : platform::Assets::list(platform::AssetType::SOUND)) cache(id);
}

Ref<KsSound> SoundFrontEnd::play(const Dynamic& embeddedSound, double volume_, bool looped,
                                 bool autoDestroy, const CompleteCallback& onComplete) {
    Dynamic source = embeddedSound;
    // A string is taken as an asset identifier and turned into its platform Sound through cache
    // before loading.
    if (source.isString()) source = Dynamic(cache(source.stringRef()));
    Ref<KsSound> sound = recycleSound();
    sound->loadEmbedded(source, looped, autoDestroy, onComplete);
    sound->set_volume(volume_);
    sound->play();
    return sound;
}

Ref<KsSound> SoundFrontEnd::stream(const std::string& url, double volume_, bool looped,
                                   bool autoDestroy, const CompleteCallback& onComplete) {
    // Same as load with no embedded sound and autoPlay on.
    return load(nullptr, volume_, looped, autoDestroy, true, Dynamic(url), onComplete);
}

void SoundFrontEnd::pause() {
    // Only playing sounds are paused, while resume below calls resume on every existing one,
    // paused or not.
    if (music && music->exists && music->active) music->pause();
    for (int i = 0; list && i < list->length; ++i) {
        Ref<KsSound> sound = list->member(i);
        if (sound && sound->exists && sound->active) sound->pause();
    }
}

void SoundFrontEnd::resume() {
    if (music && music->exists) music->resume();
    for (int i = 0; list && i < list->length; ++i) {
        Ref<KsSound> sound = list->member(i);
        if (sound && sound->exists) sound->resume();
    }
}

void SoundFrontEnd::destroy(bool forceDestroy) {
    // forceDestroy also takes persistent sounds; once music is dropped, the next playMusic makes a
    // new one.
    if (music && (forceDestroy || !music->persist)) {
        music->destroy();
        music = nullptr;
    }
    for (int i = 0; list && i < list->length; ++i) {
        Ref<KsSound> sound = list->member(i);
        if (sound && (forceDestroy || !sound->persist)) sound->destroy();
    }
}

void SoundFrontEnd::toggleMuted() {
    muted = !muted;
    // Muting tells the handler 0 and unmuting tells it the stored volume; the volume itself does
    // not change here.
    if (volumeHandler) volumeHandler(muted ? 0 : volume);
    storeSettings();
    showSoundTray();
}

void SoundFrontEnd::changeVolume(double amount) {
    // Unmuting first lets applyVolume pass the new level to the handler. Example: at 0.95, adding
    // 0.1 gives 1.05, which is clamped to 1.0.
    muted = false;
    set_volume(volume + amount);
    showSoundTray();
}

void SoundFrontEnd::showSoundTray() {
    if (soundTrayEnabled) showTray();
}

void SoundFrontEnd::update(double elapsed) {
    if (music && music->active) music->update(elapsed);
    if (list && list->active) list->update(elapsed);

    // At most one key action per frame: mute is checked before volume up, and volume up before
    // volume down.
    if (keysJustReleased(muteKeys)) {
        toggleMuted();
    } else if (keysJustReleased(volumeUpKeys)) {
        changeVolume(0.1);
    } else if (keysJustReleased(volumeDownKeys)) {
        changeVolume(-0.1);
    }
}

void SoundFrontEnd::onFocusLost() {
    if (music) music->onFocusLost();
    for (int i = 0; list && i < list->length; ++i) {
        Ref<KsSound> sound = list->member(i);
        if (sound) sound->onFocusLost();
    }
}

void SoundFrontEnd::onFocus() {
    if (music) music->onFocus();
    for (int i = 0; list && i < list->length; ++i) {
        Ref<KsSound> sound = list->member(i);
        if (sound) sound->onFocus();
    }
}

void SoundFrontEnd::loadSavedPrefs() {
    // A slot written by hand or by another program may hold anything: only a finite number is
    // a volume and only a Bool a mute switch; anything else keeps the current value.
    Dynamic savedVolume = savedValue("volume");
    if (savedVolume.isNumber() && std::isfinite(savedVolume.toFloat()))
        applyVolume(savedVolume.toFloat());
    Dynamic savedMute = savedValue("mute");
    if (savedMute.isBool()) muted = savedMute.toBool();
}

double SoundFrontEnd::set_volume(double value) {
    applyVolume(value);
    storeSettings();
    return volume;
}

void SoundFrontEnd::applyVolume(double value) {
    // Example: -0.2 becomes 0.0 and 1.3 becomes 1.0. While muted, the handler still gets 0, but
    // the clamped level is kept for unmuting.
    value = std::clamp(value, 0.0, 1.0);
    if (volumeHandler) volumeHandler(muted ? 0 : value);
    volume = value;
}

void SoundFrontEnd::storeSettings() {
    // Only a save slot whose data is an anonymous object can take the two fields.
    if (!KsG::save || !KsG::save->data.isAnon()) return;
    KsG::save->data.anonObject()->set("mute", muted);
    KsG::save->data.anonObject()->set("volume", volume);
    KsG::save->flush();
}

Ref<KsSound> SoundFrontEnd::recycleSound() {
    return list->recycleTyped(nullptr, platform::ClassInfo::of<KsSound>());
}

void SoundFrontEnd::registerClass() {
    using S = SoundFrontEnd;
    // The default lists fill trailing arguments: load's seven cover every parameter, while
    // playMusic, play and stream get defaults only for the parameters after their first one.
    platform::ClassInfo::define<S>("kestrel.system.frontEnds.SoundFrontEnd")
        .field("music", &S::music)
        .field("muted", &S::muted)
        .field("volumeHandler", &S::volumeHandler)
        .field("volumeUpKeys", &S::volumeUpKeys)
        .field("volumeDownKeys", &S::volumeDownKeys)
        .field("muteKeys", &S::muteKeys)
        .field("soundTrayEnabled", &S::soundTrayEnabled)
        .field("list", &S::list)
        .property("volume", &S::get_volume, &S::set_volume, &S::volume)
        .method("playMusic", &S::playMusic, {Dynamic(1.0), Dynamic(true)})
        .method("load", &S::load,
                {Dynamic(), Dynamic(1.0), Dynamic(false), Dynamic(false), Dynamic(false), Dynamic(),
                 Dynamic()})
        .method("cache", &S::cache)
        .method("cacheAll", &S::cacheAll)
        .method("play", &S::play, {Dynamic(1.0), Dynamic(false), Dynamic(true), Dynamic()})
        .method("stream", &S::stream, {Dynamic(1.0), Dynamic(false), Dynamic(true), Dynamic()})
        .method("pause", &S::pause)
        .method("resume", &S::resume)
        .method("destroy", &S::destroy, {Dynamic(false)})
        .method("toggleMuted", &S::toggleMuted)
        .method("changeVolume", &S::changeVolume)
        .method("showSoundTray", &S::showSoundTray)
        .method("update", &S::update)
        .method("onFocusLost", &S::onFocusLost)
        .method("onFocus", &S::onFocus)
        .method("loadSavedPrefs", &S::loadSavedPrefs);
}

}  // namespace kestrel
