#pragma once

#include <functional>

namespace platform {

// The process's one GL context: OpenGL ES 2.0 through EGL, with no window.
//
// It is made on first use. On Mesa it is surfaceless (works with no display at all, so the
// headless backend and CI get GL too); elsewhere a 1x1 pbuffer is its surface. A surfaceless
// context has no default framebuffer: GLScreen stands in for it.
//
// Every GL call of the binding goes through makeCurrent(), so no GL call is ever made
// without a current context. Only the main thread uses GL. When no context can be made (no
// EGL, no device) one trace line says so and GL stays unavailable for the rest of the run.
class GLContext {
public:
    // Makes the context current (creating it the first time); false when GL is unavailable.
    static bool makeCurrent();
    static bool isAvailable() { return makeCurrent(); }

    // Turns GL off (as on a machine without EGL) or on again. While off, makeCurrent() fails
    // and the next attempt traces the unavailability line once more. The context itself is
    // kept, so handles made before stay valid when GL is turned on again.
    static void setEnabled(bool enabled);

    // A window library whose own GL context may be current on this thread (SDL's GL
    // renderer) must let go of it before ours can be made current: `release` does that, and
    // the library makes its context current again itself once ours is released.
    static void setOtherContextRelease(std::function<void()> release);
    // Makes no context current (before the window library draws with its own).
    static void releaseCurrent();
};

}  // namespace platform
