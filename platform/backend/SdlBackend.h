#pragma once

#include <map>

#include "platform/backend/Backend.h"
#include "platform/backend/InputPacer.h"
#include "platform/display/list/BitmapData.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_Joystick;
union SDL_Event;

namespace platform {

// The desktop backend: an SDL2 window showing the stage's frame, scaled to the window.
//
// With the NO_SCALE mode the stage takes the window's size (and "resize" follows it);
// with the other modes the stage keeps its size and the picture is fitted to the window
// (SHOW_ALL letterboxed, NO_BORDER cropped, EXACT_FIT stretched), pointer positions mapped
// back. Frames run at the stage's frame rate. Joystick events carry SDL's raw numbers. Input
// reaches the stage through an InputPacer: a key, button, touch or d-pad pressed and released
// between the same two frames (a touchpad's tap) is seen pressed in one frame and released in the
// next.
class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    bool open(const WindowConfig& config) override;
    int run() override;
    double now() const override;
    void setAudioCallback(AudioCallback callback) override;

    // Handles pending window events, then runs and shows one frame (tests drive this).
    void pumpAndStep();
    SDL_Window* window() const { return _window; }
    // The picture last shown in the window, read back from the renderer.
    Ref<BitmapData> readWindowPixels() const;

    void displayStateChanged(const std::string& state) override;
    void layoutChanged() override;

private:
    struct Viewport {
        double x = 0, y = 0, scaleX = 1, scaleY = 1;
    };

    bool startVideo();
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handleJoystickEvent(const SDL_Event& event);
    void handleMouseButton(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleFinger(const SDL_Event& event);
    // Lets the input held for this frame through; called once a frame has run.
    void frameRan();
    void syncStageSize();
    Viewport viewport() const;
    void toStage(double windowX, double windowY, double& stageX, double& stageY) const;
    void present();
    void closeAudio();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _textureWidth = 0, _textureHeight = 0;
    unsigned _audioDevice = 0;
    std::map<int, _SDL_Joystick*> _joysticks;
    InputPacer _input;
};

}  // namespace platform
