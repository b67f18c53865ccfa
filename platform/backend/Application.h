#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/ApplicationIdentity.h"
#include "platform/backend/Backend.h"
#include "platform/display/list/Sprite.h"

namespace platform {

// The program's start-up and its window: identity first, then the window, then the loop.
//
//   Application::setIdentity("Brisel", "VORNAK", "com.example.vornak", "0.0.1");
//   return Application::createWindow(onLoaded, 680, 512, 61, 0xFFFFFF, 0x8D, "VORNAK");
//
// createWindow opens the backend chosen with useBackend (SDL when none was chosen; without a
// display it says so and fails), puts the display root on the stage, calls `onLoaded` once and
// runs frames until the program quits.
class Application {
public:
    static void setIdentity(const std::string& company, const std::string& file,
                            const std::string& packageIdentifier, const std::string& version);
    static const ApplicationIdentity& identity();

    static void useBackend(std::unique_ptr<Backend> backend);
    // Opens the window and the display root without running the loop (tests, drivers).
    static bool open(const WindowConfig& config);
    // open(), the on-loaded callback, then the loop; returns the exit code.
    static int createWindow(const std::function<void()>& onLoaded, int width, int height,
                            double frameRate, int background, int flags, const std::string& title);

    static Backend* backend();
    static Stage* stage();
    // The display root: the first child of the stage, where the program adds its objects.
    static Sprite* current();
    // Ends the loop; the process exits with `code` once createWindow returns.
    static void exit(int code = 0);
    // Drops the backend and the display root (tests start afresh).
    static void shutdown();
};

}  // namespace platform
