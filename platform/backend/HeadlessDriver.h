#pragma once

#include <string>
#include <vector>

namespace platform {

// The program's command line: the headless switches, --help and the switches other parts read
// from the process arguments themselves.
struct HeadlessOptions {
    bool help = false;       // --help: print the usage and exit
    bool headless = false;   // --headless
    int frames = -1;         // --frames N: stop after N frames (-1: run until stopped)
    std::string screenshot;  // --screenshot PATH: the last frame as PNG
    std::string input;       // --input FILE: timed input (see InputScript)
    int threads = 0;         // --threads N: threads that draw a frame (0: the default)
    // The program name, then the switches read elsewhere from the process arguments
    // ("-livereload"), in order.
    std::vector<std::string> arguments;
    // Set for an unknown option, a word or an empty argument that is no option, a switch with
    // a missing or bad value, or a headless switch without --headless.
    std::string error;
};

// Runs the program without a window, as fast as the machine allows, its clock advancing one
// stage frame per frame. Tests and benchmarks use it too.
//
//   auto options = HeadlessDriver::parse(argc, argv);
//   if (options.help) { print usage(program) to stdout; return 0; }
//   if (!options.error.empty()) { print the error and usage(program) to stderr; return 2; }
//   if (options.headless && !HeadlessDriver::install(options)) return 2;
//   ... Application::createWindow(...) then runs headless.
class HeadlessDriver {
public:
    static HeadlessOptions parse(int argc, const char* const* argv);
    // The option list printed by --help and after a command-line error.
    static std::string usage(const std::string& program);
    // Makes a headless backend from the options the application's backend. Relative paths are
    // taken from the working directory now: call it before the program enters its own folder.
    // False, with the reason on standard error, when the input file cannot be used (see
    // InputScript::load) or the screenshot could not be written or is the input file itself
    // (checked now, before any frame runs).
    static bool install(const HeadlessOptions& options);
};

}  // namespace platform
