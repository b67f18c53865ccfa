#pragma once

#include <string>
#include <vector>

#include "engine/core/group/KsTypedGroup.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Sound;
}

namespace kestrel {

class KsSound;

// The engine's sound hub (KsG.sound): the current music, a recycling group of sound objects,
// the master volume and mute switch that every sound applies, the keys that change them, and
// the link to the sound tray and the save slot.
class SoundFrontEnd : public platform::Object {
public:
    using VolumeHandler = platform::Callback<void(double)>;
    using CompleteCallback = platform::Callback<void()>;

    SoundFrontEnd();

    // Makes the class known by name ("kestrel.system.frontEnds.SoundFrontEnd").
    static void registerClass();

    platform::Ref<KsSound> music;
    bool muted = false;
    // Told the audible volume after each change (0 while muted).
    VolumeHandler volumeHandler;
    std::vector<int> volumeUpKeys{187, 107};
    std::vector<int> volumeDownKeys{189, 109};
    std::vector<int> muteKeys{48, 96};
    bool soundTrayEnabled = true;
    platform::Ref<KsTypedGroup<KsSound>> list;
    // Written through set_volume.
    double volume = 1.0;

    // `music` and the `asset` arguments below: a platform Sound, a sound class or an asset
    // identifier.
    virtual void playMusic(const platform::Dynamic& music, double volume = 1, bool looped = true);
    virtual platform::Ref<KsSound> load(const platform::Dynamic& embeddedSound = nullptr,
                                        double volume = 1, bool looped = false,
                                        bool autoDestroy = false, bool autoPlay = false,
                                        const platform::Dynamic& url = nullptr,
                                        const CompleteCallback& onComplete = nullptr);
    virtual platform::Ref<platform::Sound> cache(const std::string& embeddedSound);
    virtual void cacheAll();
    virtual platform::Ref<KsSound> play(const platform::Dynamic& embeddedSound, double volume = 1,
                                        bool looped = false, bool autoDestroy = true,
                                        const CompleteCallback& onComplete = nullptr);
    virtual platform::Ref<KsSound> stream(const std::string& url, double volume = 1,
                                          bool looped = false, bool autoDestroy = true,
                                          const CompleteCallback& onComplete = nullptr);
    virtual void pause();
    virtual void resume();
    virtual void destroy(bool forceDestroy = false);
    virtual void toggleMuted();
    virtual void changeVolume(double amount);
    virtual void showSoundTray();
    virtual void update(double elapsed);
    virtual void onFocusLost();
    virtual void onFocus();
    // Takes "volume" (a finite number) and "mute" (a Bool) from the save slot when present.
    virtual void loadSavedPrefs();
    // Clamps, stores and saves the volume; returns the stored value.
    virtual double set_volume(double value);
    double get_volume() const { return volume; }

    std::string toString() const override { return "[object SoundFrontEnd]"; }

private:
    // A free member of `list`, or a new sound added to it.
    platform::Ref<KsSound> recycleSound();
    // Clamps and stores the volume and tells `volumeHandler`, without saving.
    void applyVolume(double value);
    // Writes "mute" and "volume" to the save slot and flushes at once, so that quitting right
    // after a change loses nothing. Nothing happens while the slot is not bound.
    void storeSettings();
};

}  // namespace kestrel
