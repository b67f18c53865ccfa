/*
 * When X11 support is built in and SDL's window runs on X11, asks the X server itself for a
 * window's real size and for whether a window manager supports full screen. Everywhere else it
 * falls back to SDL's renderer or window size and treats full screen as available.
 */
#include "platform/backend/NativeWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <vector>

#ifdef KS_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

#ifdef KS_HAVE_X11
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

// False when the window runs on another SDL subsystem, such as Wayland, so callers take their
// non-X11 path.
bool x11Window(SDL_Window* window, X11Window& out) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    out.display = info.info.x11.display;
    out.window = info.info.x11.window;
    return out.display != nullptr;
}

// The atoms of a root window property of type ATOM or WINDOW; empty when it is not set.
std::vector<unsigned long> rootProperty(Display* display, const char* name, Atom type) {
    std::vector<unsigned long> values;
    // Only an atom that already exists is looked up: an unknown name means no client has set the
    // property, so the list stays empty.
    const Atom property = XInternAtom(display, name, True);
    if (property == None) return values;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, type,
                           &actualType, &format, &count, &remaining, &data);
    if (status == Success && actualType == type && format == 32 && data) {
        // Xlib hands 32-bit property items back as an array of long, hence reading them as
        // unsigned long.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data) XFree(data);
    return values;
}
#endif

}  // namespace

void NativeWindow::pixelSize(SDL_Window* window, SDL_Renderer* renderer, int& width, int& height) {
    width = height = 0;
#ifdef KS_HAVE_X11
    X11Window x11;
    XWindowAttributes attributes;
    if (x11Window(window, x11) && XGetWindowAttributes(x11.display, x11.window, &attributes)) {
        width = attributes.width;
        height = attributes.height;
        return;
    }
#endif
    // The renderer's output is in pixels; the window size is used only when there is no renderer,
    // and it is in window points.
    if (renderer) SDL_GetRendererOutputSize(renderer, &width, &height);
    else if (window) SDL_GetWindowSize(window, &width, &height);
}

bool NativeWindow::canFillScreen(SDL_Window* window) {
#ifdef KS_HAVE_X11
    X11Window x11;
    // Not an X11 window: trusted, as other systems are.
    if (!x11Window(window, x11)) return true;
    // A running window manager marks the root window and lists the states it handles.
    if (rootProperty(x11.display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) return false;
    const Atom fullScreen = XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", True);
    if (fullScreen == None) return false;
    for (unsigned long atom : rootProperty(x11.display, "_NET_SUPPORTED", XA_ATOM))
        if (atom == fullScreen) return true;
    return false;
#else
    (void)window;
    return true;
#endif
}

}  // namespace platform
