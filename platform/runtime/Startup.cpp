#include "platform/runtime/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace platform {

namespace {

Startup::MessageBox& messageBox() {
    static Startup::MessageBox instance;
    return instance;
}

}  // namespace

void Startup::setMessageBox(MessageBox box) { messageBox() = std::move(box); }

int Startup::runMain(const std::function<void()>& main) {
    try {
        main();
        return 0;
    } catch (...) {
        std::string text = describe(std::current_exception(), "start the program");
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        try {
            if (messageBox()) messageBox()("Error", text);
        } catch (...) {
            // The text is already on standard error; a failing box must not hide the exit code.
        }
        return 1;
    }
}

void Startup::fatalFromCallback(std::exception_ptr error) {
    std::string text = describe(error, "run the program");
    std::fprintf(stderr, "Fatal Error : %s\n", text.c_str());
    std::fflush(stderr);
    std::exit(1);
}

std::string Startup::describe(std::exception_ptr error, const std::string& doing) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        // Its own text ("std::bad_alloc") names a type, not what went wrong.
        return "not enough memory to " + doing;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "Unknown exception";
}

}  // namespace platform
