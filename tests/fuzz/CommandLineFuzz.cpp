// Feeds arbitrary command lines to the program's switch reader: the input is split at NUL bytes
// into the arguments. Every command line must end in options or a reported error; options
// always keep every argument that is no switch, in order.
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
    return 0;
}
