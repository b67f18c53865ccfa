/*
 * Keeps the command line in one function-local static that init fills and that args and hasArg
 * read. It answers questions about the executable, the working directory and file times through
 * std::filesystem and stat. executablePath falls back on the stored program name, so that fallback
 * means something only after init.
 */
#include "platform/runtime/Process.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace platform {

namespace {

struct CommandLine {
    std::string program;
    std::vector<std::string> args;
};

CommandLine& commandLine() {
    static CommandLine instance;
    return instance;
}

}  // namespace

void Process::init(int argc, const char* const* argv) {
    CommandLine& line = commandLine();
    // With argc 0 or a null argv[0], the program name stays empty.
    line.program = argc > 0 && argv[0] ? argv[0] : "";
    line.args.clear();
    // Null entries are skipped, so args() can hold fewer than argc - 1 words.
    for (int i = 1; i < argc; ++i)
        if (argv[i]) line.args.emplace_back(argv[i]);
}

const std::vector<std::string>& Process::args() { return commandLine().args; }

bool Process::hasArg(const std::string& arg) {
    const auto& args = commandLine().args;
    return std::find(args.begin(), args.end(), arg) != args.end();
}

std::string Process::executablePath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return path.string();
    // The fallback resolves argv[0] against the working directory of the moment, so it depends on
    // any earlier setWorkingDirectory.
    auto absolute = std::filesystem::absolute(commandLine().program, error);
    return error ? commandLine().program : absolute.string();
}

std::string Process::executableDirectory() {
    return std::filesystem::path(executablePath()).parent_path().string();
}

std::string Process::workingDirectory() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

bool Process::setWorkingDirectory(const std::string& path) {
    std::error_code error;
    std::filesystem::current_path(path, error);
    return !error;
}

std::optional<double> Process::modificationTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    // Whole seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2500.0.
    return static_cast<double>(info.st_mtim.tv_sec) * 1000.0 +
           static_cast<double>(info.st_mtim.tv_nsec) / 1e6;
}

}  // namespace platform
