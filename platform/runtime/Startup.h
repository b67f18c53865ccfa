#pragma once

#include <exception>
#include <functional>
#include <string>

namespace platform {

// What happens to exceptions that escape the program's own code.
//
// Start-up: `runMain` runs the program's start; an escaping exception is written to standard
// error and shown in a message box captioned "Error" (when the display backend has installed
// one), and the exit code is 1, so a failed start never looks like success.
// Platform callbacks (frame, input, sound events): `guard` runs one; an escaping exception
// is written to standard error after "Fatal Error : " and the process ends with code 1.
// A failed allocation is said in words in both: "not enough memory to start the program",
// "Fatal Error : not enough memory to run the program".
class Startup {
public:
    using MessageBox = std::function<void(const std::string& caption, const std::string& text)>;

    // Installed by the display backend when a window system is present; null removes it.
    static void setMessageBox(MessageBox box);

    // 0 when `main` returns, 1 when an exception escapes it (after showing it).
    static int runMain(const std::function<void()>& main);

    template <typename F>
    static void guard(F&& callback) {
        try {
            callback();
        } catch (...) {
            fatalFromCallback(std::current_exception());
        }
    }
    [[noreturn]] static void fatalFromCallback(std::exception_ptr error);

    // The text an exception carries ("Unknown exception" for values that are no exception); a
    // failed allocation in words: "not enough memory to <doing>".
    static std::string describe(std::exception_ptr error, const std::string& doing = "go on");
};

}  // namespace platform
