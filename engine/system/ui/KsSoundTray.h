#pragma once

#include <vector>

#include "platform/display/list/Sprite.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Bitmap;
}

namespace kestrel {

// The volume display that drops in at the top of the window when the volume or mute changes:
// ten bars, bright up to the volume's tenths; it stays a second, slides out and then stores the
// volume and mute in the save slot.
class KsSoundTray : public platform::Sprite {
public:
    KsSoundTray();

    static void registerClass();

    bool active = false;
    double _timer = 0;
    std::vector<platform::Ref<platform::Bitmap>> _bars;
    int _width = 80;
    double _defaultScale = 2.0;

    // Counts the display time down, then slides the tray out (ms: the frame's milliseconds).
    virtual void update(double ms);
    virtual void show(bool silent = false);
    virtual void screenCenter();

private:
    void buildDisplay();
    // Plays the engine's beep through the sound front end.
    static void beep();
    // Stores the volume and mute in the save slot once the tray has slid out.
    static void saveSoundSettings();
};

}  // namespace kestrel
