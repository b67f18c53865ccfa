#pragma once

#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/InputPacer.h"
#include "platform/backend/InputScript.h"
#include "platform/display/list/BitmapData.h"

namespace platform {

class JoystickEvent;

// A backend without a window or sound device, for tests and batch runs.
//
// Its clock only moves when the caller advances it: step() advances one stage frame
// (1000 / frame rate ms) and runs the frame. Input is injected as the window would deliver
// it, in stage pixels. The frame can be read back and saved as PNG. Links to open and cursor
// changes are recorded rather than carried out.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    bool open(const WindowConfig& config) override;
    // Runs frames until quit, or until `maxFrames` frames ran when it is not negative.
    int run() override;
    double now() const override { return _clock; }

    void setMaxFrames(int frames) { _maxFrames = frames; }
    // Timed input injected before the frames it names, paced as the window's input is: a press
    // and a release of one button or key on the same frame reach the stage a frame apart.
    void setScript(InputScript script) { _script = std::move(script); }
    // Where run() writes its last frame as PNG when it ends (empty: nowhere). A relative path
    // is taken from the working directory at the end of the run.
    void setScreenshotPath(std::string path) { _screenshotPath = std::move(path); }
    // Moves the clock without running a frame.
    void advance(double ms) { _clock += ms; }
    // Advances one stage frame and runs it.
    void step();
    // The callback is pulled for each frame's worth of samples (44100 per second of the
    // driven clock), and what it writes is dropped.
    void setAudioCallback(AudioCallback callback) override;

    // Injected input, in stage pixels, delivered at once (the caller chooses the frames).
    void keyDown(int keyCode, int charCode = 0, int location = 0);
    void keyUp(int keyCode, int charCode = 0, int location = 0);
    void textInput(const std::string& text);
    void mouseMove(double x, double y);
    // button: 0 left, 1 middle, 2 right.
    void mouseDown(int button = 0);
    void mouseUp(int button = 0);
    void mouseWheel(int delta);
    void mouseLeave();
    void touch(const std::string& type, int id, double x, double y);
    void joystick(const Ref<JoystickEvent>& event);
    void focus(bool focused) { setWindowFocus(focused); }
    void resizeWindow(int width, int height);

    // The last drawn frame (stage size).
    Ref<BitmapData> frame() const;
    // Writes the last frame as a PNG file, replacing any file there only once the new one is
    // complete (the file a link names, the link staying; keeping its mode), or straight into a
    // pipe, a device or a file the process holds open (/dev/stdout); false, with the reason in
    // `whyNot` when given (a phrase to follow the file's name), when it cannot be written.
    bool saveFrame(const std::string& path, std::string* whyNot = nullptr) const;

    bool cursorVisible() const { return _cursorVisible; }
    const std::string& displayState() const { return _displayState; }

    void displayStateChanged(const std::string& state) override { _displayState = state; }

private:
    void pullAudio(double ms);

    double _clock = 0;
    double _audioDue = 0;
    std::vector<float> _audioBuffer;
    int _maxFrames = -1;
    InputScript _script;
    InputPacer _scriptInput;
    std::string _screenshotPath;
    bool _cursorVisible = true;
    std::string _displayState = "normal";
};

}  // namespace platform
