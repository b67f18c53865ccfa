#include "platform/backend/DisplayLoss.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Xlib's types, kept opaque: the handler is found at run time in the Xlib that SDL loaded, so
// the program neither links nor needs Xlib when it runs headless or on another video driver.
struct XDisplay;
using IOErrorHandler = int (*)(XDisplay*);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

int onConnectionLost(XDisplay*) {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "Lost the connection to the display %s; quitting.\n", name ? name : "");
    std::fflush(stderr);
    ::_exit(DisplayLoss::EXIT_CODE);
}

void onBrokenPipe(int) {}

// The connection is a socket that xcb polls and then writes: when the server goes away between
// the two, the write raises SIGPIPE, which would end the process silently before Xlib ever sees
// the broken connection. Caught by a handler that does nothing, the write fails with EPIPE
// instead and the handler above runs. A handler, unlike ignoring the signal, is not passed on
// to the programs the process starts (the URL opener).
void keepBrokenWritesFromEndingTheProcess() {
    struct sigaction action {};
    action.sa_handler = &onBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

void DisplayLoss::endProcessOnLoss() {
    // RTLD_NOLOAD: only an Xlib already in the process; the handle is kept for the whole run.
    void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    auto setHandler = reinterpret_cast<SetIOErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
    if (!setHandler) return;
    setHandler(&onConnectionLost);
    keepBrokenWritesFromEndingTheProcess();
}

}  // namespace platform
