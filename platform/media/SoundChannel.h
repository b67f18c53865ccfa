#pragma once

#include <memory>

#include "platform/display/list/EventDispatcher.h"
#include "platform/media/SoundTransform.h"

namespace platform {

class Voice;

// One playback of a Sound. It raises "soundComplete" on the main thread when the playback
// (with all its loops) has ended by itself; stop() ends it silently.
class SoundChannel : public EventDispatcher {
public:
    static void registerClass();

    SoundChannel() = default;

    // What a frame reads of a playback, taken at one moment.
    struct Progress {
        double position = 0;
        double leftPeak = 0;
        double rightPeak = 0;
    };
    // The position and both peaks in one read of the mixer (each getter below is one read).
    Progress progress() const;

    // Milliseconds from the start of the sound, within the current pass of a looping playback.
    double get_position() const;
    // The loudest sample of each side in the last mixed block, after volume and pan (0 to 1).
    double get_leftPeak() const;
    double get_rightPeak() const;
    // A copy of the transform in use; assigning one copies its values into the playback.
    Ref<SoundTransform> get_soundTransform() const;
    Ref<SoundTransform> set_soundTransform(const Ref<SoundTransform>& value);

    void stop();

private:
    friend class Sound;

    void attach(std::shared_ptr<Voice> voice, const SoundTransform& transform);
    void complete();

    std::shared_ptr<Voice> _voice;
    Ref<SoundTransform> _transform = make<SoundTransform>();
};

}  // namespace platform
