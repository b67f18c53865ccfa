#pragma once

#include <string>
#include <vector>

namespace platform {

// The command-line switches of a headless run.
struct HeadlessOptions {
    bool headless = false;     // --headless
    int frames = -1;           // --frames N: stop after N frames (-1: run until quit)
    std::string screenshot;    // --screenshot PATH: the last frame as PNG
    std::string input;         // --input FILE: timed input (see InputScript)
    std::vector<std::string> arguments;  // everything else, in order (program name first)
    std::string error;         // set when a switch lacks or has a bad value
};

// Runs the program without a window, as fast as the machine allows, its clock advancing one
// stage frame per frame. Tests and benchmarks use it too.
//
//   auto options = HeadlessDriver::parse(argc, argv);
//   if (!options.error.empty()) { report; return 2; }
//   if (options.headless && !HeadlessDriver::install(options)) return 2;
//   ... Application::createWindow(...) then runs headless.
class HeadlessDriver {
public:
    static HeadlessOptions parse(int argc, const char* const* argv);
    // Makes a headless backend from the options the application's backend. False, with the
    // reason on standard error, when the input file cannot be read.
    static bool install(const HeadlessOptions& options);
};

}  // namespace platform
