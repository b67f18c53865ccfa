/*
 * Holds the program's identity, backend and display root in one function-local static, filled by
 * setIdentity, useBackend and open. open uses SDL when no backend was set and a display is named.
 * It opens the backend and puts a new root sprite on the backend's stage. createWindow then calls
 * the on-loaded callback under the startup guard and hands control to the backend's loop. shutdown
 * undoes this: it stops the timers, then removes the root, then drops the backend.
 */
#include "platform/backend/Application.h"

#include "platform/backend/NoDisplay.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/Timer.h"
#include "platform/runtime/Startup.h"

namespace platform {

namespace {

struct AppState {
    ApplicationIdentity identity;
    std::unique_ptr<Backend> backend;
    Ref<Sprite> root;
};

AppState& app() {
    static AppState s;
    return s;
}

// A window needs a display; without one the program says so rather than running unseen.
std::unique_ptr<Backend> defaultBackend() {
    if (NoDisplay::isNamed()) return std::make_unique<SdlBackend>();
    NoDisplay::reportUnnamed();
    return nullptr;
}

}  // namespace

void Application::setIdentity(const std::string& company, const std::string& file,
                              const std::string& packageIdentifier, const std::string& version) {
    app().identity = {company, file, packageIdentifier, version};
}

const ApplicationIdentity& Application::identity() { return app().identity; }

void Application::useBackend(std::unique_ptr<Backend> backend) {
    app().backend = std::move(backend);
}

bool Application::open(const WindowConfig& config) {
    // A backend given by useBackend is kept; only a missing one is replaced by the default, which
    // is null when no display is named.
    if (!app().backend) app().backend = defaultBackend();
    if (!app().backend || !app().backend->open(config)) return false;
    // Each successful open makes a fresh root as a child of the stage.
    app().root = make<Sprite>();
    app().backend->stage()->addChild(app().root);
    return true;
}

int Application::createWindow(const std::function<void()>& onLoaded, int width, int height,
                              double frameRate, int background, int flags,
                              const std::string& title) {
    const WindowConfig config{width, height, frameRate, background, flags, title};
    // Exit code 1 when no window could be opened; the callback never runs then.
    if (!open(config)) return 1;
    if (onLoaded) Startup::guard(onLoaded);
    return app().backend->run();
}

Backend* Application::backend() { return app().backend.get(); }

Stage* Application::stage() { return app().backend ? app().backend->stage() : nullptr; }

Sprite* Application::current() { return app().root.get(); }

void Application::exit(int code) {
    if (app().backend) app().backend->requestQuit(code);
}

void Application::shutdown() {
    Timer::stopAll();
    // Detached from its parent first, so the stage no longer lists the root as its child once the
    // reference is dropped.
    if (app().root && app().root->get_parent()) app().root->get_parent()->removeChild(app().root);
    app().root = nullptr;
    // Dropped last, after the timers and the root; the backend's destructor unhooks its stage.
    app().backend.reset();
}

}  // namespace platform
