/*
 * Runs the program without a window. The backend owns a virtual clock, installs it as the
 * program's Clock, records the cursor's visibility and puts the URL opener in its
 * request-recording mode. Each step applies the script with the frame count, advances the clock by
 * one frame period and pulls that much sound and discards it. It then runs the shared frame and
 * tells the script input that the frame ran. run steps until the program quits or the frame limit
 * is reached, then may save the last frame as a PNG; the input methods pass events straight to the
 * stage.
 */
#include "platform/backend/HeadlessBackend.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/backend/Clock.h"
#include "platform/backend/Cursor.h"
#include "platform/backend/UrlOpener.h"
#include "platform/display/list/JoystickEvent.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/AtomicFileError.h"
#include "platform/runtime/ByteArray.h"
#include "platform/runtime/Startup.h"

namespace platform {

HeadlessBackend::HeadlessBackend() {
    // Both lambdas capture this, which is why the destructor clears the clock source and the
    // applier again.
    Clock::setSource([this] { return _clock; });
    Cursor::setApplier([this](bool visible) { _cursorVisible = visible; });
    UrlOpener::recordRequests();
}

HeadlessBackend::~HeadlessBackend() {
    Clock::setSource(nullptr);
    Cursor::setApplier(nullptr);
}

bool HeadlessBackend::open(const WindowConfig& config) {
    createStage(config);
    return true;
}

void HeadlessBackend::setAudioCallback(AudioCallback callback) {
    Backend::setAudioCallback(std::move(callback));
}

void HeadlessBackend::step() {
    // Applied before the clock moves, with the count of frames already run, so the first step
    // applies frame 0's input.
    Startup::guard([&] { _script.apply(*this, _scriptInput, frameCount()); });
    // At 60 frames per second a step is 16.67 ms of virtual time.
    const double ms = 1000.0 / _stage->get_frameRate();
    _clock += ms;
    pullAudio(ms);
    // The frame runs at the advanced clock, so the first frame is stamped one period in, while its
    // elapsed time is still 0.
    runFrame(_clock);
    Startup::guard([&] { _scriptInput.frameRan(); });
}

void HeadlessBackend::pullAudio(double ms) {
    if (!_audio) return;
    // Pull the frame's worth of sound, as a device would, and drop it. Fractions of a sample
    // carry over, so sound positions keep pace with the clock over a long run.
    _audioDue += 44100.0 * ms / 1000.0;
    const int frames = static_cast<int>(_audioDue);
    _audioDue -= frames;
    // Two zeroed floats per stereo frame, sized to the count the callback is told.
    _audioBuffer.assign(static_cast<size_t>(frames) * 2, 0.0f);
    Startup::guard([&] { _audio(_audioBuffer.data(), frames); });
}

int HeadlessBackend::run() {
    while (!quitting() && (_maxFrames < 0 || frameCount() < _maxFrames)) step();
    std::string whyNot;
    // Taken after the loop, so the picture shows the last frame that ran.
    if (!_screenshotPath.empty() && !saveFrame(_screenshotPath, &whyNot)) {
        std::fprintf(stderr, "headless: cannot write the screenshot %s: %s\n",
                     AtomicFileError::shown(_screenshotPath).c_str(), whyNot.c_str());
        // A failed screenshot fails the run: it keeps a non-zero code the program asked for, or
        // returns 1.
        return _exitCode != 0 ? _exitCode : 1;
    }
    return _exitCode;
}

void HeadlessBackend::keyDown(int keyCode, int charCode, int location) {
    _stage->handleKey(true, keyCode, charCode, location);
}

void HeadlessBackend::keyUp(int keyCode, int charCode, int location) {
    _stage->handleKey(false, keyCode, charCode, location);
}

void HeadlessBackend::textInput(const std::string& text) { _stage->handleTextInput(text); }

void HeadlessBackend::mouseMove(double x, double y) { _stage->handleMouseMove(x, y); }

void HeadlessBackend::mouseDown(int button) { _stage->handleMouseButton(button, true); }

void HeadlessBackend::mouseUp(int button) { _stage->handleMouseButton(button, false); }

void HeadlessBackend::mouseWheel(int delta) { _stage->handleMouseWheel(delta); }

void HeadlessBackend::mouseLeave() { _stage->handleMouseLeave(); }

void HeadlessBackend::touch(const std::string& type, int id, double x, double y) {
    // Touch point 0 is passed as the primary one.
    _stage->handleTouch(type, id, x, y, id == 0);
}

void HeadlessBackend::joystick(const Ref<JoystickEvent>& event) { _stage->handleJoystick(event); }

void HeadlessBackend::resizeWindow(int width, int height) { _stage->resize(width, height); }

Ref<BitmapData> HeadlessBackend::frame() const {
    // Renders on demand when no frame exists yet, as when a screenshot is saved before any step.
    if (!_stage->frame()) _stage->renderFrame();
    return _stage->frame();
}

bool HeadlessBackend::saveFrame(const std::string& path, std::string* whyNot) const {
    const Ref<BitmapData> image = frame();
    const Ref<ByteArray> png = image->encode(image->get_rect());
    // A missing or empty encoding fails before any file is touched.
    if (!png || png->get_length() == 0) {
        if (whyNot) *whyNot = "the frame could not be encoded as PNG";
        return false;
    }
    // Through a temporary file: a failed write (a full disk) keeps an earlier picture whole. A
    // link is written through, a pipe, a device or an open descriptor into (AtomicFile).
    try {
        AtomicFile::write(
            path, std::string_view(reinterpret_cast<const char*>(png->data()), png->get_length()),
            nullptr, AtomicFile::Access::AsUmaskAllows);
    } catch (const AtomicFileError& error) {
        if (whyNot) *whyNot = error.reason();  // the caller names the file in its own words
        return false;
    }
    return true;
}

}  // namespace platform
