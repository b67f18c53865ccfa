#pragma once

// For the targets whose readers name what is wrong on standard error, once for each thing: the
// target's own output goes (libFuzzer's -close_fd_mask=2, unless the command line says
// otherwise; libFuzzer's and the sanitizers' reports stay), so that it does not grow with the
// inputs run. Called from LLVMFuzzerInitialize with its arguments.
#include <vector>

namespace fuzzquiet {

inline void closeTargetStandardError(int* argc, char*** argv) {
    static char quiet[] = "-close_fd_mask=2";
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + 1);
    arguments.push_back(quiet);
    // Given after it, the command line's own options win.
    arguments.insert(arguments.end(), *argv + 1, *argv + *argc);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
}

}  // namespace fuzzquiet
