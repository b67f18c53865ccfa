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

}  // namespace

void AssetWarning::report(const std::string& file, const std::string& reason) {
    auto& state = reported();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (!state.files.insert(file).second) return;
    }
    std::fprintf(stderr, "Warning: could not load asset \"%s\": %s\n", file.c_str(),
                 reason.c_str());
    std::fflush(stderr);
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
