#pragma once

#include <string>
#include <vector>

#include "engine/core/KsBasic.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Event;
class Sound;
class SoundChannel;
class SoundTransform;
}  // namespace platform

namespace kestrel {

class KsObject;
class KsTween;

// One sound of the engine: a loaded platform Sound, its playback channel and the transform that
// shapes the channel's volume and pan from its own volume, the sound front end's master volume
// and mute switch, and an optional attenuation by the distance to a target object.
//
// `exists` means loaded and usable (false: free for recycling by a group); `active` is true
// exactly while a channel plays.
class KsSound : public KsBasic {
public:
    using CompleteCallback = platform::Callback<void()>;

    KsSound();

    // Makes the class known by name ("kestrel.system.KsSound"); run once by the boot.
    static void registerClass();

    double x = 0;
    double y = 0;
    // The sound front end keeps a persistent sound across state switches.
    bool persist = false;
    std::string name;
    std::string artist;
    double amplitude = 0;
    double amplitudeLeft = 0;
    double amplitudeRight = 0;
    // Reset the sound (free for recycling) when its playback ends.
    bool autoDestroy = false;
    // Called each time the playback reaches its end.
    CompleteCallback onComplete;
    // Playback position in milliseconds.
    double time = 0;
    // Written through set_looped.
    bool looped = false;

    platform::Ref<platform::Sound> _sound;
    platform::Ref<platform::SoundChannel> _channel;
    platform::Ref<platform::SoundTransform> _transform;
    bool _paused = false;
    double _volume = 1;
    double _volumeAdjust = 1;
    platform::Ref<KsObject> _target;
    double _radius = 0;
    bool _proximityPan = false;
    bool _alreadyPaused = false;
    // The fades started on this sound that may still run; ended when the sound is destroyed
    // or recycled.
    std::vector<platform::Ref<KsTween>> _fades;

    void destroy() override;
    void kill() override;
    void update(double elapsed) override;

    virtual void reset();
    // `source`: a platform Sound, a registered class (instantiated without arguments) or an
    // asset identifier (fetched through the asset registry, cached). A source that gives no
    // decodable sound leaves the sound unloaded (`exists` false): it plays nothing.
    virtual KsSound* loadEmbedded(const platform::Dynamic& source, bool looped = false,
                                  bool autoDestroy = false,
                                  const CompleteCallback& onComplete = nullptr);
    virtual KsSound* loadStream(const std::string& url, bool looped = false,
                                bool autoDestroy = false,
                                const CompleteCallback& onComplete = nullptr);
    virtual KsSound* proximity(double x, double y, const platform::Ref<KsObject>& target,
                               double radius, bool pan = true);
    virtual KsSound* play(bool forceRestart = false);
    virtual KsSound* resume();
    virtual KsSound* pause();
    virtual KsSound* stop();
    virtual KsSound* fadeOut(double duration = 1, double to = 0);
    virtual KsSound* fadeIn(double duration = 1, double from = 0, double to = 1);
    virtual void volumeTween(double value);
    virtual double getActualVolume();
    virtual void setPosition(double x = 0, double y = 0);
    virtual void updateTransform();
    virtual void startSound(double position);
    virtual void stopped(platform::Event* event = nullptr);
    virtual void cleanup(bool destroySound, bool resetPosition = true);
    virtual void gotID3(platform::Event* event = nullptr);
    virtual void onFocus();
    virtual void onFocusLost();
    virtual bool get_playing();
    virtual double get_volume();
    virtual double set_volume(double value);
    virtual double get_pan();
    virtual double set_pan(double value);
    virtual bool get_looped();
    virtual bool set_looped(bool value);

    std::string toString() const override;

private:
    void startFade(double from, double to, double duration);
    void cancelFades();
    // The common end of both loads.
    void finishLoad(bool looped, bool autoDestroy, const CompleteCallback& onComplete);
    // A platform sound with something to play.
    bool hasAudio() const;
    // The listeners added to the channel and the sound, kept so that they can be removed.
    void listenForCompletion();
    void stopChannel();
};

}  // namespace kestrel
