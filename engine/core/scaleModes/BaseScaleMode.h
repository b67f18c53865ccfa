#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsPoint;

// Maps the window size to the size and place at which the game is shown. This base stretches
// the game over the whole window; subclasses choose another game size.
class BaseScaleMode : public platform::Object {
public:
    BaseScaleMode();

    static void registerClass();

    // The zoom used by the last measure (built on first use).
    static const platform::Ref<KsPoint>& zoom();
    // The game's logical size, written by KsG::init.
    static inline int gWidth = 0;
    static inline int gHeight = 0;

    // The window size last measured, in window pixels.
    platform::Ref<KsPoint> deviceSize;
    // The size at which the game is shown, in window pixels.
    platform::Ref<KsPoint> gameSize;
    // Shown size per game pixel, divided by the default camera's zoom.
    platform::Ref<KsPoint> scale;
    // Position of the game object in the window, whole pixels.
    platform::Ref<KsPoint> offset;

    // Measures a window of width x height pixels.
    virtual void onMeasure(int width, int height);
    virtual void updateGameSize(int width, int height);
    virtual void updateDeviceSize(int width, int height);
    virtual void updateScaleOffset();
    virtual void updateGamePosition();
};

}  // namespace kestrel
