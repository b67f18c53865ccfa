#pragma once

#include <string>
#include <vector>

#include "engine/core/KsState.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Ref.h"

namespace platform {
class ClassInfo;
class Graphics;
class Sprite;
class TextField;
}  // namespace platform

namespace kestrel {

class KsTimer;
class KsTween;

// The engine's start-up splash: on a black background the logo is built piece by piece in
// time with a short jingle, the engine's name takes the colour of each new piece, both fade
// out, and the state hands over to `nextState`.
class KsSplash : public KsState {
public:
    explicit KsSplash(int maxSize = 0);

    static void registerClass();

    // The state that follows the splash; must be set before the splash is created.
    static inline const platform::ClassInfo* nextState = nullptr;

    platform::Ref<platform::Sprite> _sprite;
    platform::Ref<platform::Graphics> _gfx;
    platform::Ref<platform::TextField> _text;
    std::vector<double> _times;
    std::vector<int> _colors;
    std::vector<platform::Callback<void()>> _functions;
    int _curPart = 0;
    int _cachedBgColor = 0;
    bool _cachedTimestep = false;
    bool _cachedAutoPause = false;

    void destroy() override;
    void create() override;
    void onResize(int width, int height) override;

    // Shows the next piece; after the fifth, starts the fade-out.
    virtual void timerCallback(const platform::Ref<KsTimer>& timer);
    virtual void drawGreen();
    virtual void drawYellow();
    virtual void drawRed();
    virtual void drawBlue();
    virtual void drawLightBlue();
    // Restores the engine settings and requests the next state.
    virtual void onComplete(const platform::Ref<KsTween>& tween);

private:
    // One single-shot timer per piece, on the engine's clock.
    void startTimers();
    // Fades the logo and the name out together; the logo's fade ends the splash.
    void startFadeOut();
    void playJingle();
};

}  // namespace kestrel
