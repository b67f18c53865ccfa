/*
 * Implements the frame loop shared by the backends. createStage makes the stage and registers the
 * backend as its host. runFrame runs one frame inside the startup guard: it measures the time
 * since the previous frame and gives the first frame a focus-in.
 */
#include "platform/backend/Backend.h"

#include "platform/backend/Timer.h"
#include "platform/runtime/Startup.h"

namespace platform {

Backend::~Backend() {
    // Unhooks the stage, so it cannot call back into a destroyed host.
    if (_stage) _stage->setHost(nullptr);
}

void Backend::requestQuit(int exitCode) {
    _quit = true;
    _exitCode = exitCode;
}

void Backend::createStage(const WindowConfig& config) {
    _stage = make<Stage>(config.width, config.height, config.background);
    _stage->set_frameRate(config.frameRate);
    _stage->setHost(this);
}

void Backend::setWindowFocus(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    _stage->handleWindowFocus(focused);
}

void Backend::runFrame(double nowMs) {
    // An exception escaping the program's handlers ends the process (see Startup).
    Startup::guard([&] {
        if (_frames == 0) setWindowFocus(true);
        // The first frame gets 0, since there is no earlier time. Frames at 1000 and then 1016.7
        // ms give 0, then 16.7.
        const double elapsed = _lastFrame < 0 ? 0 : nowMs - _lastFrame;
        _lastFrame = nowMs;
        // The indexed loop stays valid if a hook adds a hook and the vector grows, and the added
        // hook runs in this same frame.
        for (size_t i = 0; i < _frameHooks.size(); ++i) _frameHooks[i](elapsed);
        Timer::runDue(nowMs);
        _stage->enterFrame();
        _stage->renderFrame();
    });
    ++_frames;
}

}  // namespace platform
