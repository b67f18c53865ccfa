#pragma once

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

// What the window system itself says about an SDL window, where SDL's own bookkeeping may be
// wrong: on an X server without a window manager SDL records a full-screen window as
// desktop-sized while the window keeps its old size.
class NativeWindow {
public:
    // The window's size in pixels as the window system has it (on X11 asked from the server;
    // elsewhere the renderer's output size).
    static void pixelSize(SDL_Window* window, SDL_Renderer* renderer, int& width, int& height);
    // Whether asking for full screen can make the window cover the screen. On X11 that takes a
    // window manager that handles the full-screen state; other systems are trusted.
    static bool canFillScreen(SDL_Window* window);
};

}  // namespace platform
