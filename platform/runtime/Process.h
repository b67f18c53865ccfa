#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Services of the running process: its command line, its executable, its working directory,
// and file modification times.
class Process {
public:
    // Keeps the command line; main calls it first.
    static void init(int argc, const char* const* argv);
    // The arguments after the program name.
    static const std::vector<std::string>& args();
    static bool hasArg(const std::string& arg);
    // The executable's absolute path (argv[0] when the system cannot tell).
    static std::string executablePath();
    // The folder holding the executable: where the program finds its data.
    static std::string executableDirectory();
    static std::string workingDirectory();
    // False when the directory cannot be entered (the old one stays).
    static bool setWorkingDirectory(const std::string& path);
    // Milliseconds since the epoch of the file's last change; nothing for a missing file.
    static std::optional<double> modificationTime(const std::string& path);
};

}  // namespace platform
