#pragma once

#include <functional>

// The program's entry: the boot, the application identity, the window and, once the window
// exists, the display root `Main`.
class ApplicationMain {
public:
    static constexpr int WIDTH = 680;
    static constexpr int HEIGHT = 512;
    static constexpr double FRAME_RATE = 61.0;
    static constexpr int BACKGROUND = 0xFFFFFF;
    // Full screen 0x01, resizable 0x04, hardware rendering 0x08, shaders allowed 0x80.
    static constexpr int FLAGS = 0x8D;
    static constexpr const char* TITLE = "VORNAK";
    static constexpr const char* COMPANY = "Brisel";
    static constexpr const char* FILE_NAME = "VORNAK";
    static constexpr const char* PACKAGE_ID = "com.brisel.vornak";
    static constexpr const char* VERSION = "0.0.1";
    // The first lines of --help.
    static constexpr const char* ABOUT =
        "VORNAK: defend the battleship. The game opens full screen; F toggles full screen and\n"
        "Escape quits. ` or \\ (on release) shows or hides the debugger overlay.";
    // The last lines of --help, after the options.
    static constexpr const char* ENVIRONMENT =
        "Environment:\n"
        "  KS_THREADS=N        threads that draw each frame when --threads is not given (1 to\n"
        "                      256); another value is reported and the default is used\n";

    // The whole start: the command line (--help prints the options and returns 0, an unknown
    // option or a bad value prints them to standard error and returns 2), the boot, the
    // headless switches, then main(). Returns the process's exit code.
    static int start(int argc, const char* const* argv);

    // Registers every layer's classes with the boot, in the start-up order, and runs it.
    static void boot();

    // Sets the identity and runs the window; returns the exit code when the loop ends.
    static int main();

    // Runs once when the window and its stage exist: prepares the stage, enters the program's
    // folder and adds the display root.
    static void onLoaded();

    // The sound mixer and tween service wired to the backend, the stage aligned top-left and
    // unscaled. onLoaded's first step; a test that runs the program in-process calls it too.
    static void prepareStage();
};
