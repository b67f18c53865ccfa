#include "platform/system/AssetWarning.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "platform/runtime/PrintableText.h"

namespace platform {

namespace {

// Longer names (paths deep in a folder tree) are shortened in the line.
constexpr std::size_t NAME_LIMIT = 200;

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

// The name in quotes, its control bytes and broken UTF-8 escaped.
std::string quoted(const std::string& name) { return PrintableText::quoted(name, NAME_LIMIT); }

}  // namespace

void AssetWarning::report(const std::string& file, const std::string& reason) {
    sayOnce(file, "Warning: could not load asset " + quoted(file) + ": " + reason + "\n");
}

void AssetWarning::reportDamaged(const std::string& file, const std::string& damage) {
    sayOnce(file, "Warning: damaged asset " + quoted(file) + ": " + damage +
                      "; it is used as far as it goes\n");
}

void AssetWarning::reportNotice(const std::string& file, const std::string& notice) {
    sayOnce(file, "Warning: asset " + quoted(file) + ": " + notice + "\n");
}

void AssetWarning::reportSkipped(const std::string& file, const std::string& record,
                                 const std::string& reason) {
    sayOnce(file + '\0' + record + '\0' + reason,
            "Warning: skipped " + record + " of " + quoted(file) + ": " + reason + "\n");
}

void AssetWarning::reportMoreSkipped(const std::string& file, long long count) {
    const std::string records =
        std::to_string(count) + (count == 1 ? " more record" : " more records");
    sayOnce(file + '\0' + records, "Warning: skipped " + records + " of " + quoted(file) + "\n");
}

void AssetWarning::reset() {
    auto& state = reported();
    std::lock_guard<std::mutex> guard(state.lock);
    state.files.clear();
}

}  // namespace platform
