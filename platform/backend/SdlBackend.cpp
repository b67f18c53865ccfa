/*
 * Runs the program in an SDL window: it opens video, joysticks, the window and a hardware or
 * software renderer, then loops polling events, stepping the stage at its frame rate and showing
 * each frame. Input is converted to stage coordinates at once but reaches the stage through the
 * InputPacer, with presses and releases keyed per control. Both drawing and pointer conversion go
 * through viewport(), so the picture and the pointer map the same way.
 */
#include "platform/backend/SdlBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/Clock.h"
#include "platform/backend/Cursor.h"
#include "platform/backend/DisplayLoss.h"
#include "platform/backend/Multitouch.h"
#include "platform/backend/NativeWindow.h"
#include "platform/backend/NoDisplay.h"
#include "platform/backend/SdlKeyMap.h"
#include "platform/backend/WindowFlags.h"
#include "platform/display/list/JoystickEvent.h"
#include "platform/display/list/StageDisplayState.h"
#include "platform/display/list/StageScaleMode.h"
#include "platform/display/list/TouchEvent.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/SoftwareGLThreads.h"
#include "platform/runtime/Startup.h"

namespace platform {

namespace {

// Runs on SDL's audio thread, with `user` pointing at the stored callback. The byte count covers
// stereo float frames, so 8192 bytes / (2 * 4) = 1024 frames. The buffer is zeroed first, so an
// empty callback plays silence.
void audioTrampoline(void* user, Uint8* stream, int bytes) {
    auto* callback = static_cast<AudioCallback*>(user);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    std::memset(stream, 0, static_cast<size_t>(bytes));
    if (*callback) (*callback)(reinterpret_cast<float*>(stream), frames);
}

// SDL axes span -32768..32767, and -32768 / 32767 is -1.00003, which max clamps to -1, so every
// value lies in [-1, 1].
double axisValue(Sint16 raw) { return std::max(-1.0, raw / 32767.0); }

// SDL's drivers for a window on a screen, in the order tried.
const char* const WINDOW_SYSTEM_DRIVERS = "x11,wayland";

}  // namespace

SdlBackend::SdlBackend() = default;

// The registered hooks are cleared and the audio device is closed first. Then the texture is
// destroyed before its renderer, and the renderer before its window.
SdlBackend::~SdlBackend() {
    Startup::setMessageBox(nullptr);
    closeAudio();
    Cursor::setApplier(nullptr);
    GLContext::setOtherContextRelease(nullptr);
    GLContext::releaseCurrent();
    for (auto& [id, joystick] : _joysticks) SDL_JoystickClose(joystick);
    if (_texture) SDL_DestroyTexture(_texture);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
}

// The program clock runs on real time here, so timers and getTimer agree with the frames.
double SdlBackend::now() const { return Clock::now(); }

bool SdlBackend::open(const WindowConfig& config) {
    if (!startVideo()) return false;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "SDL: cannot start joysticks: %s\n", SDL_GetError());
        return false;
    }
    DisplayLoss::endProcessOnLoss();
    // The window opens at its own size; full screen is asked for below, once it can be
    // checked that the window system grants it.
    Uint32 windowFlags = SDL_WINDOW_SHOWN;
    if (config.flags & WindowFlags::RESIZABLE) windowFlags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, windowFlags);
    if (!_window) {
        std::fprintf(stderr, "SDL: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    // A hardware renderer is tried only when asked for; if it was not asked for, or it fails, the
    // software renderer below is used.
    if (config.flags & WindowFlags::HARDWARE) {
        SoftwareGLThreads::fitToProcessLimit();
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!_renderer) {
        // The software renderer draws into the window's own surface: keep that plain
        // instead of letting SDL put a GL context behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) {
        std::fprintf(stderr, "SDL: no renderer: %s\n", SDL_GetError());
        return false;
    }
    // SDL's GL renderer keeps its own context current; GL views need theirs (docs/postprocess.md).
    GLContext::setOtherContextRelease([] { SDL_GL_MakeCurrent(nullptr, nullptr); });
    createStage(config);
    if (config.flags & WindowFlags::FULLSCREEN)
        _stage->set_displayState(StageDisplayState::FULL_SCREEN);
    Cursor::setApplier([](bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); });
    // Any touch device SDL sees is reported as 10 touch points; no device gives 0.
    Multitouch::setCapabilities(SDL_GetNumTouchDevices() > 0 ? 10 : 0);
    SDL_StartTextInput();
    // The message box uses this backend's window as its parent; the destructor clears it first.
    Startup::setMessageBox([this](const std::string& caption, const std::string& text) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), _window);
    });
    return true;
}

bool SdlBackend::startVideo() {
    // Only a window system's drivers: SDL would otherwise fall back to its offscreen or dummy
    // driver when the display cannot be reached, and the program would run unseen. A driver
    // asked for in SDL_VIDEODRIVER is kept (chosen on purpose, e.g. offscreen GL in tests).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as unset. Override priority makes this hint win over SDL's
    // own reading of the variable.
    const char* drivers = asked && *asked ? asked : WINDOW_SYSTEM_DRIVERS;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // On failure the named display is reported with SDL's reason, and the caller gets false.
    NoDisplay::reportCannotOpen(SDL_GetError());
    return false;
}

void SdlBackend::setAudioCallback(AudioCallback callback) {
    // The device is closed before the callback is replaced, so the audio thread is not calling it
    // while it changes.
    closeAudio();
    Backend::setAudioCallback(std::move(callback));
    if (!_audio) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "SDL: no audio: %s\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // 44100 Hz stereo float in 1024-frame buffers; the userdata is the address of the stored
    // callback.
    want.samples = 1024;
    want.callback = audioTrampoline;
    want.userdata = &_audio;
    _audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_audioDevice == 0) {
        std::fprintf(stderr, "SDL: cannot open the audio device: %s\n", SDL_GetError());
        return;
    }
    // SDL opens the device paused; unpausing starts the callbacks.
    SDL_PauseAudioDevice(_audioDevice, 0);
}

void SdlBackend::closeAudio() {
    if (_audioDevice == 0) return;
    SDL_CloseAudioDevice(_audioDevice);
    _audioDevice = 0;
}

void SdlBackend::displayStateChanged(const std::string& state) {
    if (!_window) return;
    const bool full = state != StageDisplayState::NORMAL;
    if (full && !NativeWindow::canFillScreen(_window)) {
        // SDL would record the window as desktop-sized while it keeps its size, and the
        // picture would be drawn zoomed and cropped: stay windowed, and say so on the stage.
        static bool told = false;
        if (!told)
            std::fprintf(stderr,
                         "SDL: full screen is not available here; the window keeps its size\n");
        told = true;
        _stage->set_displayState(StageDisplayState::NORMAL);
        return;
    }
    // Desktop full screen keeps the display mode; the stage then follows the new window size.
    SDL_SetWindowFullscreen(_window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    syncStageSize();
}

void SdlBackend::layoutChanged() { syncStageSize(); }

void SdlBackend::syncStageSize() {
    if (!_renderer || !_stage) return;
    // Only NO_SCALE gives the stage the window's size; the other modes keep the stage size and
    // scale it in viewport().
    if (_stage->get_scaleMode() != StageScaleMode::NO_SCALE) return;
    // The size the window system really gave the window, not the one SDL expects.
    int w = 0, h = 0;
    NativeWindow::pixelSize(_window, _renderer, w, h);
    if (w > 0 && h > 0) _stage->resize(w, h);
}

// Where the stage picture lands in the renderer output, and at what scale. With a 1280x720 output
// and a 640x480 stage, EXACT_FIT scales by 2 and 1.5. NO_BORDER takes 2, so the picture is
// 1280x960 at (0, -120). Any other mode takes 1.5, so the picture is 960x720 at (160, 0).
SdlBackend::Viewport SdlBackend::viewport() const {
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(_renderer, &ww, &wh);
    const double sw = std::max(1, _stage->get_stageWidth());
    const double sh = std::max(1, _stage->get_stageHeight());
    const std::string& mode = _stage->get_scaleMode();
    Viewport v;
    // NO_SCALE returns the Viewport as default-built, since syncStageSize keeps the stage at the
    // window's size.
    if (mode == StageScaleMode::NO_SCALE) return v;
    if (mode == StageScaleMode::EXACT_FIT) {
        v.scaleX = ww / sw, v.scaleY = wh / sh;
        return v;
    }
    const double s =
        mode == StageScaleMode::NO_BORDER ? std::max(ww / sw, wh / sh) : std::min(ww / sw, wh / sh);
    v.scaleX = v.scaleY = s;
    v.x = (ww - sw * s) / 2, v.y = (wh - sh * s) / 2;
    return v;
}

void SdlBackend::toStage(double windowX, double windowY, double& stageX, double& stageY) const {
    // Pointer events come in window points; the renderer may have more pixels than points.
    int pw = 0, ph = 0, ww = 1, wh = 1;
    SDL_GetRendererOutputSize(_renderer, &pw, &ph);
    SDL_GetWindowSize(_window, &ww, &wh);
    // Points become pixels: in an 800-point window whose renderer has 1600 pixels, x = 100 becomes
    // 200.
    const double px = windowX * pw / std::max(1, ww), py = windowY * ph / std::max(1, wh);
    const Viewport v = viewport();
    // Then the viewport is undone: with scale 1.5 and offset 160, pixel 310 becomes stage x 100.
    stageX = (px - v.x) / v.scaleX;
    stageY = (py - v.y) / v.scaleY;
}

void SdlBackend::present() {
    GLContext::releaseCurrent();
    const Ref<BitmapData>& frame = _stage->frame();
    if (!frame) return;
    const int w = frame->get_width(), h = frame->get_height();
    // The streaming texture is made again only when the frame size changes; otherwise the frame is
    // only uploaded into it.
    if (!_texture || w != _textureWidth || h != _textureHeight) {
        if (_texture) SDL_DestroyTexture(_texture);
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h);
        _textureWidth = w, _textureHeight = h;
        if (!_texture) return;
    }
    SDL_UpdateTexture(_texture, nullptr, frame->pixels(), w * 4);
    const Viewport v = viewport();
    // The size is rounded to the nearest pixel, so 640 * 1.5 + 0.5 = 960.5 gives 960; the offset
    // is truncated.
    const SDL_Rect target{static_cast<int>(v.x), static_cast<int>(v.y),
                          static_cast<int>(w * v.scaleX + 0.5),
                          static_cast<int>(h * v.scaleY + 0.5)};
    // Clearing to black fills the bars left around a picture that is scaled by the smaller ratio.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, &target);
    SDL_RenderPresent(_renderer);
}

Ref<BitmapData> SdlBackend::readWindowPixels() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    // The image is at least 1x1; when the read fails it is still returned as built, after the
    // message is printed.
    auto image = make<BitmapData>(std::max(1, w), std::max(1, h), false, 0);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image->pixels(),
                             image->get_width() * 4) != 0)
        std::fprintf(stderr, "SDL: cannot read the window: %s\n", SDL_GetError());
    return image;
}

void SdlBackend::handleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        // Focus changes and leaving keep their place after input held for the next frame.
        case SDL_WINDOWEVENT_FOCUS_GAINED: _input.other([this] { setWindowFocus(true); }); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: _input.other([this] { setWindowFocus(false); }); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: syncStageSize(); break;
        case SDL_WINDOWEVENT_LEAVE: _input.other([this] { _stage->handleMouseLeave(); }); break;
        case SDL_WINDOWEVENT_CLOSE: requestQuit(0); break;
        default: break;
    }
}

void SdlBackend::handleJoystickEvent(const SDL_Event& e) {
    Ref<JoystickEvent> event;
    switch (e.type) {
        case SDL_JOYAXISMOTION: {
            event = make<JoystickEvent>(JoystickEvent::AXIS_MOVE, false, false, e.jaxis.which,
                                        e.jaxis.axis);
            // An axis event carries every axis of the device, read now, not only the one that
            // moved.
            if (SDL_Joystick* j = SDL_JoystickFromInstanceID(e.jaxis.which))
                for (int i = 0; i < SDL_JoystickNumAxes(j); ++i)
                    event->axis.push_back(axisValue(SDL_JoystickGetAxis(j, i)));
            break;
        }
        case SDL_JOYBALLMOTION:
            event = make<JoystickEvent>(JoystickEvent::BALL_MOVE, false, false, e.jball.which,
                                        e.jball.ball, e.jball.xrel, e.jball.yrel);
            break;
        case SDL_JOYHATMOTION: {
            const int v = e.jhat.value;
            // Hat bits become directions: right or down give +1, and left or up give -1, so a hat
            // pressed right and up gives (1, -1).
            const double x = (v & SDL_HAT_RIGHT) ? 1 : (v & SDL_HAT_LEFT) ? -1 : 0;
            const double y = (v & SDL_HAT_DOWN) ? 1 : (v & SDL_HAT_UP) ? -1 : 0;
            event = make<JoystickEvent>(JoystickEvent::HAT_MOVE, false, false, e.jhat.which,
                                        e.jhat.hat, x, y);
            break;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            event = make<JoystickEvent>(
                e.type == SDL_JOYBUTTONDOWN ? JoystickEvent::BUTTON_DOWN : JoystickEvent::BUTTON_UP,
                false, false, e.jbutton.which, e.jbutton.button);
            break;
        case SDL_JOYDEVICEADDED: {
            // For an added device, `which` is SDL's device index; from here on the map and the
            // events use the instance id.
            SDL_Joystick* j = SDL_JoystickOpen(e.jdevice.which);
            if (!j) return;
            const int id = SDL_JoystickInstanceID(j);
            _joysticks[id] = j;
            event = make<JoystickEvent>(JoystickEvent::DEVICE_ADDED, false, false, id);
            break;
        }
        case SDL_JOYDEVICEREMOVED: {
            // For a removal, `which` is already the instance id; an id not in the map is still
            // reported to the stage.
            auto found = _joysticks.find(e.jdevice.which);
            if (found != _joysticks.end()) {
                SDL_JoystickClose(found->second);
                _joysticks.erase(found);
            }
            event =
                make<JoystickEvent>(JoystickEvent::DEVICE_REMOVED, false, false, e.jdevice.which);
            break;
        }
        // handle() sends every unmatched event type here, and those are dropped without making an
        // event.
        default: return;
    }
    // The device is opened or closed now; the stage hears of it in its turn.
    auto deliver = [this, event] { _stage->handleJoystick(event); };
    using Kind = InputPacer::Pressable::Kind;
    // The engine reads the d-pad (a hat) once a step too: a quick tap moves it and back.
    if (e.type == SDL_JOYBUTTONDOWN || e.type == SDL_JOYBUTTONUP)
        _input.change({Kind::GAMEPAD_BUTTON, e.jbutton.button, e.jbutton.which}, deliver);
    else if (e.type == SDL_JOYHATMOTION)
        _input.change({Kind::GAMEPAD_HAT, e.jhat.hat, e.jhat.which}, deliver);
    else _input.other(deliver);
}

void SdlBackend::handleMouseButton(const SDL_Event& e) {
    // Buttons other than left, middle and right are passed on as -1.
    const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                       : e.button.button == SDL_BUTTON_MIDDLE ? 1
                       : e.button.button == SDL_BUTTON_RIGHT  ? 2
                                                              : -1;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    double x = 0, y = 0;
    // The press is delivered together with a move to where it happened, so the stage sees the
    // button at that place.
    toStage(e.button.x, e.button.y, x, y);
    _input.change({InputPacer::Pressable::Kind::MOUSE_BUTTON, button}, [this, x, y, button, down] {
        _stage->handleMouseMove(x, y);
        _stage->handleMouseButton(button, down);
    });
}

void SdlBackend::handleKey(const SDL_Event& e) {
    const SDL_Keysym& k = e.key.keysym;
    const bool down = e.type == SDL_KEYDOWN;
    // Non-repeat events are paced on the key code, so a press and a release of one key on the same
    // frame reach the stage on two frames.
    const int keyCode = SdlKeyMap::keyCode(k), charCode = SdlKeyMap::charCode(k);
    const int location = SdlKeyMap::location(k);
    const bool ctrl = (k.mod & KMOD_CTRL) != 0, alt = (k.mod & KMOD_ALT) != 0;
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    auto deliver = [this, down, keyCode, charCode, location, ctrl, alt, shift] {
        _stage->handleKey(down, keyCode, charCode, location, ctrl, alt, shift);
    };
    // A key held down repeats its press without changing state: pacing the repeats a frame
    // apart would only hold back all input behind them after a slow frame.
    if (e.key.repeat) _input.other(deliver);
    else _input.change({InputPacer::Pressable::Kind::KEY, keyCode}, deliver);
}

void SdlBackend::handleFinger(const SDL_Event& e) {
    int ww = 1, wh = 1;
    // Finger positions come as fractions of the window; multiplying by its size gives points, so
    // 0.5 of 800 is 400.
    SDL_GetWindowSize(_window, &ww, &wh);
    double x = 0, y = 0;
    toStage(e.tfinger.x * ww, e.tfinger.y * wh, x, y);
    const char* type = e.type == SDL_FINGERDOWN ? TouchEvent::TOUCH_BEGIN
                       : e.type == SDL_FINGERUP ? TouchEvent::TOUCH_END
                                                : TouchEvent::TOUCH_MOVE;
    // The finger id is narrowed to int, and id 0 is passed as the primary touch point.
    const int id = static_cast<int>(e.tfinger.fingerId);
    auto deliver = [this, type, id, x, y] { _stage->handleTouch(type, id, x, y, id == 0); };
    // Moves pass unpaced; a begin and an end are paced per finger, as a button press is.
    if (e.type == SDL_FINGERMOTION) _input.other(deliver);
    else _input.change({InputPacer::Pressable::Kind::TOUCH_POINT, id}, deliver);
}

void SdlBackend::handle(const SDL_Event& e) {
    double x = 0, y = 0;
    switch (e.type) {
        case SDL_QUIT: requestQuit(0); break;
        case SDL_WINDOWEVENT: handleWindowEvent(e); break;
        case SDL_MOUSEMOTION:
            toStage(e.motion.x, e.motion.y, x, y);
            _input.other([this, x, y] { _stage->handleMouseMove(x, y); });
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: handleMouseButton(e); break;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports reversed values, and negating them gives one sign for the
            // same finger movement.
            const int delta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            _input.other([this, delta] { _stage->handleMouseWheel(delta); });
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e); break;
        case SDL_TEXTINPUT:
            // The text is copied out of the event, whose buffer is reused by the next poll.
            _input.other(
                [this, text = std::string(e.text.text)] { _stage->handleTextInput(text); });
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: handleFinger(e); break;
        default: handleJoystickEvent(e); break;
    }
}

void SdlBackend::frameRan() {
    Startup::guard([&] { _input.frameRan(); });
}

void SdlBackend::pumpAndStep() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Startup::guard([&] { handle(event); });
    if (quitting()) return;
    runFrame(now());
    present();
    frameRan();
}

int SdlBackend::run() {
    double next = now();
    while (!quitting()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Startup::guard([&] { handle(event); });
        if (quitting()) break;
        // The period is read on each pass, so a frame rate change takes effect on the next frame;
        // 60 fps gives 16.67 ms.
        const double period = 1000.0 / _stage->get_frameRate();
        const double t = now();
        if (t < next) {
            // The sleep is at most 5 ms, so events keep being polled while waiting.
            SDL_Delay(static_cast<Uint32>(std::min(next - t, 5.0)));
            continue;
        }
        runFrame(t);
        present();
        frameRan();
        // Due times advance by whole periods from the previous due time, so a frame run 3 ms late
        // still leaves the next one due on schedule.
        next += period;
        if (next < t) next = t + period;  // fell behind: do not try to catch up
    }
    return _exitCode;
}

}  // namespace platform
