#include "platform/media/SoundChannel.h"

#include "platform/media/Mixer.h"
#include "platform/runtime/ClassBuilder.h"

namespace platform {

namespace {

double framesToMs(std::int64_t frames) {
    return static_cast<double>(frames) * 1000.0 / Mixer::SAMPLE_RATE;
}

}  // namespace

SoundChannel::Progress SoundChannel::progress() const {
    const Mixer::VoiceStatus status = Mixer::instance().status(_voice);
    return {framesToMs(status.frame), status.peakLeft, status.peakRight};
}

double SoundChannel::get_position() const {
    return framesToMs(Mixer::instance().status(_voice).frame);
}

double SoundChannel::get_leftPeak() const { return Mixer::instance().status(_voice).peakLeft; }

double SoundChannel::get_rightPeak() const { return Mixer::instance().status(_voice).peakRight; }

Ref<SoundTransform> SoundChannel::get_soundTransform() const { return _transform->clone(); }

Ref<SoundTransform> SoundChannel::set_soundTransform(const Ref<SoundTransform>& value) {
    if (!value) return value;
    // The channel's own copy takes the values in place: games set a transform every frame, and
    // a fresh copy each time would put a heap allocation per sound into every frame. Most of
    // those carry the values already in use: the playback is left alone then.
    if (value->get_volume() == _transform->get_volume() &&
        value->get_pan() == _transform->get_pan())
        return value;
    _transform->set_volume(value->get_volume());
    _transform->set_pan(value->get_pan());
    Mixer::instance().setTransform(_voice, _transform->get_volume(), _transform->get_pan());
    return value;
}

void SoundChannel::stop() { Mixer::instance().stop(_voice); }

void SoundChannel::attach(std::shared_ptr<Voice> voice, const SoundTransform& transform) {
    _voice = std::move(voice);
    _transform->set_volume(transform.get_volume());
    _transform->set_pan(transform.get_pan());
}

void SoundChannel::complete() { dispatchEvent(make<Event>(Event::SOUND_COMPLETE)); }

void SoundChannel::registerClass() {
    ClassInfo::define<SoundChannel>("platform.media.SoundChannel")
        .parent<EventDispatcher>()
        .property("position", &SoundChannel::get_position)
        .property("leftPeak", &SoundChannel::get_leftPeak)
        .property("rightPeak", &SoundChannel::get_rightPeak)
        .property("soundTransform", &SoundChannel::get_soundTransform,
                  &SoundChannel::set_soundTransform)
        .method("stop", &SoundChannel::stop);
}

}  // namespace platform
