/*
 * Owns one process-wide EGL OpenGL ES 2.0 context, created by the first makeCurrent and never
 * retried after that attempt. Creation tries Mesa's surfaceless platform display first, then the
 * default display. The context is made current with no surface when EGL_KHR_surfaceless_context is
 * offered, and on a 1x1 pbuffer otherwise. A failure leaves no context and a reason that is traced
 * once. Before this context is made current, the callback set by setOtherContextRelease runs.
 */
#include "platform/gl/GLContext.h"

#include <cstring>
#include <string>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/gl/SoftwareGLThreads.h"
#include "platform/runtime/Trace.h"

namespace platform {

namespace {

struct EglContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;  // stays EGL_NO_SURFACE when surfaceless
    EGLContext context = EGL_NO_CONTEXT;
    // Set before the first attempt, so a failed creation is not retried on every call.
    bool attempted = false;
    bool enabled = true;
    // Limits the unavailable trace to one message until setEnabled(false) clears it.
    bool unavailableTraced = false;
    std::string failure;
    std::function<void()> releaseOther;
};

EglContext& egl() {
    static EglContext state;
    return state;
}

bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    // Only whole space-separated names match. Searching EGL_X in "EGL_XY EGL_X" rejects the hit at
    // 0 because Y follows it, resumes one byte later, and accepts the hit at 7, which ends the
    // string.
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool startsWord = at == list || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// Mesa's surfaceless platform needs neither a display server nor a window.
EGLDisplay surfacelessDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Without the client extension the platform-display entry point is not used, and the caller
    // falls back to the default display.
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

bool initialize(EGLDisplay display) {
    return display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE;
}

// Creates an ES 2.0 context on an initialised display: without a surface when the display
// allows it, else on a 1x1 pbuffer.
bool createContext(EglContext& state) {
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        state.failure = "OpenGL ES is not supported by EGL";
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(state.display, configAttributes, &config, 1, &count) != EGL_TRUE ||
        count < 1) {
        state.failure = "no EGL configuration for OpenGL ES 2.0";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    state.context = eglCreateContext(state.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (state.context == EGL_NO_CONTEXT) {
        state.failure = "no OpenGL ES 2.0 context";
        return false;
    }
    const char* extensions = eglQueryString(state.display, EGL_EXTENSIONS);
    // Without the surfaceless extension a context cannot be current with no surface, so a 1x1
    // pbuffer is used instead.
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context")) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        state.surface = eglCreatePbufferSurface(state.display, config, pbufferAttributes);
        if (state.surface == EGL_NO_SURFACE) {
            state.failure = "no pbuffer surface";
            return false;
        }
    }
    // The other context is released before this one is made current, as makeCurrent also does.
    if (state.releaseOther) state.releaseOther();
    if (eglMakeCurrent(state.display, state.surface, state.surface, state.context) != EGL_TRUE) {
        state.failure = "the context cannot be made current";
        return false;
    }
    return true;
}

void releaseFailed(EglContext& state) {
    if (state.context != EGL_NO_CONTEXT) eglDestroyContext(state.display, state.context);
    if (state.surface != EGL_NO_SURFACE) eglDestroySurface(state.display, state.surface);
    if (state.display != EGL_NO_DISPLAY) eglTerminate(state.display);
    // Resetting the handles makes makeCurrent see EGL_NO_CONTEXT and report the failure.
    state.context = EGL_NO_CONTEXT;
    state.surface = EGL_NO_SURFACE;
    state.display = EGL_NO_DISPLAY;
}

void create(EglContext& state) {
    state.attempted = true;
    SoftwareGLThreads::fitToProcessLimit();
    state.display = surfacelessDisplay();
    if (!initialize(state.display)) {
        state.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (!initialize(state.display)) {
            state.display = EGL_NO_DISPLAY;
            state.failure = "no EGL display";
            return;
        }
    }
    if (!createContext(state)) releaseFailed(state);
}

}  // namespace

bool GLContext::makeCurrent() {
    EglContext& state = egl();
    // Creation happens at most once. After a failed attempt, every call takes the unavailable
    // branch below.
    if (state.enabled && !state.attempted) create(state);
    if (!state.enabled || state.context == EGL_NO_CONTEXT) {
        if (!state.unavailableTraced) {
            state.unavailableTraced = true;
            // A disabled context is reported as turned off, not with a stale creation reason.
            const std::string reason = state.enabled ? state.failure : "turned off";
            KS_TRACE("GL is unavailable (" + reason +
                     "): GL views and post-process passes are inert");
        }
        return false;
    }
    // Returning here skips the release callback, which would otherwise run on every GL call.
    if (eglGetCurrentContext() == state.context) return true;
    if (state.releaseOther) state.releaseOther();
    return eglMakeCurrent(state.display, state.surface, state.surface, state.context) == EGL_TRUE;
}

void GLContext::setEnabled(bool enabled) {
    EglContext& state = egl();
    if (state.enabled == enabled) return;
    state.enabled = enabled;
    // Turning GL off re-arms the trace, so the next call reports it. Turning it back on before any
    // attempt lets makeCurrent create the context.
    if (!enabled) state.unavailableTraced = false;
}

void GLContext::setOtherContextRelease(std::function<void()> release) {
    egl().releaseOther = std::move(release);
}

void GLContext::releaseCurrent() {
    EglContext& state = egl();
    // Unbinds only when this context is current, leaving another context's binding in place.
    if (state.context != EGL_NO_CONTEXT && eglGetCurrentContext() == state.context)
        eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace platform
