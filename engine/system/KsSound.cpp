/*
 * Wraps one platform sound: loading from an embedded source or a stream, playing on a channel,
 * pausing by remembering the position, looping, fading through tweens, and scaling volume and pan
 * by distance to a target. update reads the channel once a frame to advance time, recompute the
 * proximity factor and derive amplitudes. updateTransform folds mute, master volume, the sound's
 * own volume and that factor into the transform and passes it to the channel. cleanup is the
 * shared stop path: with destroySound it resets the whole object for reuse.
 */
#include "engine/system/KsSound.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>
#include <cmath>

#include "engine/core/KsG.h"
#include "engine/core/KsObject.h"
#include "engine/core/frontEnds/LogFrontEnd.h"
#include "engine/core/frontEnds/SoundFrontEnd.h"
#include "engine/services/KsTween.h"
#include "engine/services/tweens/NumTween.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/system/Assets.h"

namespace kestrel {

using platform::Dynamic;
using platform::EventListener;
using platform::Ref;

namespace {

constexpr const char* SOUND_COMPLETE = "soundComplete";
constexpr const char* ID3 = "id3";

double clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

// A platform Sound from what loadEmbedded accepts; null for anything else.
Ref<platform::Sound> resolveSource(const Dynamic& source) {
    // A string is an asset identifier and a class is instantiated with no arguments; any other
    // value must already be a Sound.
    if (source.isString()) return platform::Assets::getSound(source.stringRef(), true);
    if (source.isClass()) {
        const platform::ClassInfo* cls = source.classInfo();
        return cls ? cls->createInstance().as<platform::Sound>() : nullptr;
    }
    return source.as<platform::Sound>();
}

}  // namespace

KsSound::KsSound() {
    _volumeAdjust = 1;
    // Set only here, because reset leaves this flag untouched.
    _alreadyPaused = false;
    // reset starts with destroy, so a new sound goes through the same clearing path as a recycled
    // one.
    reset();
}

void KsSound::reset() {
    destroy();
    x = y = 0;
    _paused = false;
    time = 0;
    _volume = 1;
    _volumeAdjust = 1;
    // destroy has already dropped the channel, so the setter only assigns and restarts nothing.
    set_looped(false);
    _target = nullptr;
    _radius = 0;
    _proximityPan = false;
    visible = false;
    amplitude = 0;
    autoDestroy = false;
    amplitudeLeft = amplitudeRight = 0;
    // KsSound::destroy has just cleared the transform, so a fresh one is made on every reset.
    if (!_transform) _transform = platform::make<platform::SoundTransform>();
    _transform->set_pan(0);
}

void KsSound::destroy() {
    // A fade must not keep writing the volume of a sound that was destroyed or recycled.
    cancelFades();
    _transform = nullptr;
    exists = false;
    active = false;
    _target = nullptr;
    name.clear();
    artist.clear();
    stopChannel();
    if (_sound) {
        // Unhooks the ID3 listener that loadStream adds.
        _sound->removeEventListener(ID3, EventListener::bind(this, &KsSound::gotID3));
        _sound = nullptr;
    }
    onComplete = nullptr;
    KsBasic::destroy();
}

void KsSound::kill() {
    KsBasic::kill();
    // Stops and rewinds the sound but keeps it loaded, so a revived sound can play again.
    cleanup(false, true);
}

void KsSound::update(double) {
    if (!_channel) return;
    // One read of the playback a frame: each read of the mixer takes its lock.
    const platform::SoundChannel::Progress progress = _channel->progress();
    time = progress.position;

    double factor = 1;
    if (_target && _radius == 0) {
        // Nothing is within a radius of 0: silent everywhere, and no division by zero.
        factor = 0;
        if (_proximityPan) _transform->set_pan(0);
    } else if (_target) {
        double dx = _target->x - x;
        double dy = _target->y - y;
        double distance = std::sqrt(dx * dx + dy * dy);
        // Worked example: a target 30 away with a radius of 100 gives a factor of 1 - 0.3 = 0.7;
        // at 100 or more the factor is 0.
        factor = 1 - std::min(std::max(distance / _radius, 0.0), 1.0);
        // A sound 50 to the right of its target with a radius of 100 pans 0.5; the pan is clamped
        // to -1..1.
        if (_proximityPan)
            _transform->set_pan(std::min(std::max((x - _target->x) / _radius, -1.0), 1.0));
    }
    // With no target the factor stays 1, so only the sound's own volume and the master volume
    // apply.
    _volumeAdjust = factor;
    updateTransform();

    double applied = _transform->get_volume();
    // Peaks are divided by the applied volume to undo its scaling, so a 0.2 peak at volume 0.5
    // reads 0.4. A silent transform gives 0 instead of dividing by zero.
    if (applied > 0) {
        amplitudeLeft = progress.leftPeak / applied;
        amplitudeRight = progress.rightPeak / applied;
        amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
    } else {
        amplitude = amplitudeLeft = amplitudeRight = 0;
    }
}

KsSound* KsSound::loadEmbedded(const Dynamic& source, bool looped_, bool autoDestroy_,
                               const CompleteCallback& onComplete_) {
    // cleanup(true) resets the whole object before the new source is set.
    cleanup(true);
    _sound = resolveSource(source);
    finishLoad(looped_, autoDestroy_, onComplete_);
    return this;
}

KsSound* KsSound::loadStream(const std::string& url, bool looped_, bool autoDestroy_,
                             const CompleteCallback& onComplete_) {
    cleanup(true);
    _sound = platform::make<platform::Sound>();
    // gotID3 unhooks itself after the first ID3 event.
    _sound->addEventListener(ID3, EventListener::bind(this, &KsSound::gotID3));
    _sound->load(url);
    finishLoad(looped_, autoDestroy_, onComplete_);
    return this;
}

void KsSound::finishLoad(bool looped_, bool autoDestroy_, const CompleteCallback& onComplete_) {
    // These are set after cleanup's reset, which clears them.
    set_looped(looped_);
    autoDestroy = autoDestroy_;
    updateTransform();
    // A source that is missing or could not be decoded has nothing to play: the sound is not
    // counted as loaded, so `play` ignores it and the front end recycles it at once.
    exists = hasAudio();
    onComplete = onComplete_;
}

bool KsSound::hasAudio() const { return _sound && _sound->isLoaded(); }

KsSound* KsSound::proximity(double x_, double y_, const Ref<KsObject>& target, double radius,
                            bool pan) {
    x = x_;
    y = y_;
    _target = target;
    _radius = radius;
    _proximityPan = pan;
    return this;
}

KsSound* KsSound::play(bool forceRestart) {
    // A sound that never loaded audio, or whose channel failed to start, is ignored.
    if (!exists) return this;
    // forceRestart rewinds and clears the pause, so the sound starts from 0; without it, a sound
    // that is already playing is left alone.
    if (forceRestart) {
        cleanup(false, true);
    } else if (_channel) {
        return this;
    }
    if (_paused) {
        resume();
    } else {
        startSound(0);
    }
    return this;
}

KsSound* KsSound::resume() {
    if (_paused) startSound(time);
    return this;
}

KsSound* KsSound::pause() {
    if (!_channel) return this;
    // The position is read before cleanup drops the channel; cleanup without a rewind keeps time
    // and the pause flag.
    time = _channel->get_position();
    _paused = true;
    cleanup(false, false);
    return this;
}

KsSound* KsSound::stop() {
    // With autoDestroy the whole sound is reset; otherwise it is stopped and rewound.
    cleanup(autoDestroy, true);
    return this;
}

KsSound* KsSound::fadeOut(double duration, double to) {
    startFade(_volume, to, duration);
    return this;
}

KsSound* KsSound::fadeIn(double duration, double from, double to) {
    startFade(from, to, duration);
    return this;
}

void KsSound::startFade(double from, double to, double duration) {
    // Fades that have ended have left the tween manager; only running ones are kept.
    std::erase_if(_fades, [](const Ref<KsTween>& fade) { return !fade->active; });
    // Each tween step sets the volume through volumeTween, so set_volume's clamp to 0..1 applies.
    _fades.push_back(
        KsTween::num(from, to, duration, std::nullopt,
                     platform::Callback<void(double)>::bind(this, &KsSound::volumeTween)));
}

void KsSound::cancelFades() {
    // Taken out first: cancelling a fade may release the last other reference to this sound.
    std::vector<Ref<KsTween>> fades = std::move(_fades);
    // A moved-from vector is valid but unspecified, so it is cleared explicitly.
    _fades.clear();
    for (const Ref<KsTween>& fade : fades) {
        if (fade->active) fade->cancel();
    }
}

void KsSound::volumeTween(double value) { set_volume(value); }

double KsSound::getActualVolume() { return _volume * _volumeAdjust; }

void KsSound::setPosition(double x_, double y_) {
    x = x_;
    y = y_;
}

void KsSound::updateTransform() {
    if (!_transform) return;
    double master = 1;
    bool muted = false;
    if (KsG::sound) {
        master = KsG::sound->volume;
        muted = KsG::sound->muted;
    }
    // Example: master 0.5, volume 0.8 and factor 0.5 give 0.2, and mute forces 0. Without a sound
    // front end, master is 1 and mute is off.
    _transform->set_volume((muted ? 0 : 1) * master * _volume * _volumeAdjust);
    if (_channel) _channel->set_soundTransform(_transform);
}

void KsSound::startSound(double position) {
    // Only a start from 0 asks the channel to repeat. A resumed looped sound plays to its end
    // once, then stopped restarts it from 0 with the repeat count.
    int loops = (looped && position == 0) ? INT_MAX : 0;
    time = position;
    _paused = false;
    _channel = hasAudio() ? _sound->play(position, loops, _transform) : nullptr;
    if (_channel) {
        listenForCompletion();
        active = true;
    } else {
        exists = false;
        active = false;
    }
}

void KsSound::stopped(platform::Event*) {
    // The callback runs before the looped restart or the autoDestroy reset, and that reset clears
    // it.
    if (onComplete) onComplete();
    if (looped) {
        cleanup(false, true);
        play();
    } else {
        cleanup(autoDestroy, true);
    }
}

void KsSound::cleanup(bool destroySound, bool resetPosition) {
    if (destroySound) {
        // reset also clears the source and the callbacks, which leaves the sound ready for
        // recycling.
        reset();
        return;
    }
    stopChannel();
    active = false;
    if (resetPosition) {
        time = 0;
        _paused = false;
    }
}

void KsSound::gotID3(platform::Event*) {
    if (!_sound) return;
    if (KsG::log) KsG::log->notice("Got ID3 info.");
    name = _sound->get_id3()->songName;
    artist = _sound->get_id3()->artist;
    _sound->removeEventListener(ID3, EventListener::bind(this, &KsSound::gotID3));
}

void KsSound::onFocus() {
    if (!_alreadyPaused) resume();
}

void KsSound::onFocusLost() {
    // Remembers whether the sound was already paused, so regaining focus does not resume a sound
    // the game had paused.
    _alreadyPaused = _paused;
    pause();
}

bool KsSound::get_playing() { return _channel != nullptr; }

double KsSound::get_volume() { return _volume; }

// The value is clamped to 0..1 before use; the returned value is the argument as given.
double KsSound::set_volume(double value) {
    _volume = clamp01(value);
    updateTransform();
    return value;
}

double KsSound::get_pan() { return _transform ? _transform->get_pan() : 0; }

double KsSound::set_pan(double value) {
    if (_transform) _transform->set_pan(value);
    return value;
}

bool KsSound::get_looped() { return looped; }

bool KsSound::set_looped(bool value) {
    // Turning looping off during playback restarts the channel at its position with no repeat
    // count, so the current pass ends the sound.
    if (!value && looped && _channel) {
        looped = false;
        double position = _channel->get_position();
        cleanup(false, false);
        startSound(position);
        return value;
    }
    looped = value;
    return value;
}

void KsSound::listenForCompletion() {
    _channel->addEventListener(SOUND_COMPLETE, EventListener::bind(this, &KsSound::stopped));
}

void KsSound::stopChannel() {
    if (!_channel) return;
    // Unhooked before stop, so this channel can no longer call stopped.
    _channel->removeEventListener(SOUND_COMPLETE, EventListener::bind(this, &KsSound::stopped));
    _channel->stop();
    _channel = nullptr;
}

std::string KsSound::toString() const {
    return "(KsSound | looped: " + std::string(looped ? "true" : "false") + ")";
}

void KsSound::registerClass() {
    using S = KsSound;
    // The defaults listed here apply to calls by name: play with no arguments does not force a
    // restart, and fadeOut goes to 0 over a duration of 1.
    platform::ClassInfo::define<S>("kestrel.system.KsSound")
        .parent<KsBasic>()
        .field("x", &S::x)
        .field("y", &S::y)
        .field("persist", &S::persist)
        .field("name", &S::name)
        .field("artist", &S::artist)
        .field("amplitude", &S::amplitude)
        .field("amplitudeLeft", &S::amplitudeLeft)
        .field("amplitudeRight", &S::amplitudeRight)
        .field("autoDestroy", &S::autoDestroy)
        .field("onComplete", &S::onComplete)
        .property("pan", &S::get_pan, &S::set_pan)
        .property("playing", &S::get_playing)
        .property("volume", &S::get_volume, &S::set_volume)
        .field("time", &S::time)
        .property("looped", &S::get_looped, &S::set_looped, &S::looped)
        .method("reset", &S::reset)
        .method("loadEmbedded", &S::loadEmbedded, {Dynamic(false), Dynamic(false), Dynamic()})
        .method("loadStream", &S::loadStream, {Dynamic(false), Dynamic(false), Dynamic()})
        .method("proximity", &S::proximity, {Dynamic(true)})
        .method("play", &S::play, {Dynamic(false)})
        .method("resume", &S::resume)
        .method("pause", &S::pause)
        .method("stop", &S::stop)
        .method("fadeOut", &S::fadeOut, {Dynamic(1.0), Dynamic(0.0)})
        .method("fadeIn", &S::fadeIn, {Dynamic(1.0), Dynamic(0.0), Dynamic(1.0)})
        .method("volumeTween", &S::volumeTween)
        .method("getActualVolume", &S::getActualVolume)
        .method("setPosition", &S::setPosition, {Dynamic(0.0), Dynamic(0.0)})
        .method("updateTransform", &S::updateTransform)
        .method("startSound", &S::startSound)
        .method("cleanup", &S::cleanup, {Dynamic(true)})
        .method("onFocus", &S::onFocus)
        .method("onFocusLost", &S::onFocusLost)
        .method("destroy", &S::destroy)
        .method("kill", &S::kill)
        .method("update", &S::update);
}

}  // namespace kestrel
