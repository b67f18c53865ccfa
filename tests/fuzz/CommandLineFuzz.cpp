// Feeds arbitrary command lines to the program's switch reader: the input is split at NUL bytes
// into the arguments. Every command line must end in options or a reported error: a command
// line taken without error holds only switches (no stray word or empty argument survives in
// the arguments), and its headless-only switches come with --headless.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/HeadlessDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"vornak"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    words.push_back(word);
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());

    const platform::HeadlessOptions options =
        platform::HeadlessDriver::parse(static_cast<int>(argv.size()), argv.data());
    if (options.arguments.size() > words.size()) __builtin_trap();
    if (options.error.empty() && options.frames < -1) __builtin_trap();
    if (options.arguments.empty() || options.arguments.front() != "vornak") __builtin_trap();
    if (!options.error.empty()) return 0;
    for (std::size_t i = 1; i < options.arguments.size(); ++i)
        if (options.arguments[i] != "-livereload") __builtin_trap();
    const bool headlessOnly =
        options.frames >= 0 || !options.screenshot.empty() || !options.input.empty();
    if (headlessOnly && !options.headless) __builtin_trap();
    return 0;
}
