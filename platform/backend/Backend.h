#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/WindowConfig.h"
#include "platform/display/list/Stage.h"
#include "platform/display/list/StageHost.h"

namespace platform {

// Fills `frames` stereo frames (interleaved left/right floats, 44100 Hz) of sound.
using AudioCallback = std::function<void(float* out, int frames)>;
// Work done at the start of every frame, given the milliseconds since the previous one.
using FrameHook = std::function<void(double elapsedMs)>;

// A place the program runs in: a window with its input and sound device, or a stand-in.
//
// Every frame runs the same way in both backends: the frame hooks, the due timers, the
// stage's "enterFrame", then the drawing of the display list into the stage's frame. The
// first frame begins with one "focusIn" on the stage, as the window starts with the focus.
class Backend : public StageHost {
public:
    ~Backend() override;

    // Makes the window (or its stand-in) and the stage; false when that is impossible.
    virtual bool open(const WindowConfig& config) = 0;
    // Runs frames until the program asks to quit; returns the exit code.
    virtual int run() = 0;
    // The backend's clock in milliseconds.
    virtual double now() const = 0;

    // The sound source of the audio device (or of nothing, without one).
    virtual void setAudioCallback(AudioCallback callback) { _audio = std::move(callback); }
    void addFrameHook(FrameHook hook) { _frameHooks.push_back(std::move(hook)); }

    Stage* stage() const { return _stage.get(); }
    int frameCount() const { return _frames; }
    bool quitting() const { return _quit; }
    void requestQuit(int exitCode = 0);

    // StageHost: what the stage asks of its window.
    void quitRequested() override { requestQuit(0); }
    void displayStateChanged(const std::string&) override {}
    void frameRateChanged(double) override {}
    void layoutChanged() override {}

protected:
    void createStage(const WindowConfig& config);
    // One frame, as described above, at time `nowMs`.
    void runFrame(double nowMs);
    // The window's focus changed (repeats of the same state are ignored).
    void setWindowFocus(bool focused);

    Ref<Stage> _stage;
    AudioCallback _audio;
    int _exitCode = 0;

private:
    std::vector<FrameHook> _frameHooks;
    double _lastFrame = -1;
    int _frames = 0;
    bool _quit = false;
    bool _focused = false;
};

}  // namespace platform
