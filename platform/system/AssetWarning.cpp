#include "platform/system/AssetWarning.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace platform {

namespace {

struct Reported {
    std::mutex lock;
    std::set<std::string> files;
};

// Never destroyed: a warning may come from a static destructor's last asset request.
Reported& reported() {
    static Reported* instance = new Reported();
    return *instance;
}

// Writes the line unless the file was named before.
void sayOnce(const std::string& file, const std::string& line) {
    auto& state = reported();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.files.insert(file).second) return;
    }
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

void AssetWarning::report(const std::string& file, const std::string& reason) {
    sayOnce(file, "Warning: could not load asset \"" + file + "\": " + reason + "\n");
}

void AssetWarning::reportDamaged(const std::string& file, const std::string& damage) {
    sayOnce(file, "Warning: damaged asset \"" + file + "\": " + damage +
                      "; it is used as far as it goes\n");
}

std::optional<std::string> AssetWarning::fileProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return std::string("no such file");
    if (fs::is_directory(status)) return std::string("is a directory");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::string(std::strerror(errno));
    const bool empty = std::fgetc(file) == EOF;
    std::fclose(file);
    if (empty) return std::string(EMPTY);
    return std::nullopt;
}

void AssetWarning::reset() {
    auto& state = reported();
    std::lock_guard<std::mutex> guard(state.lock);
    state.files.clear();
}

}  // namespace platform
