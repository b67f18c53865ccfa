#pragma once

#include <optional>
#include <string>

namespace platform {

// Tells on standard error that an asset could not be loaded, naming the file (or the asset's
// identifier) and the reason, so a broken installation shows what is wrong while the program
// goes on without the asset. Each file is named once per run: a sound asked for on every shot
// must not flood the output.
class AssetWarning {
public:
    static constexpr const char* EMPTY = "the file is empty";

    static void report(const std::string& file, const std::string& reason);
    // For an asset that loaded all the same, as far as it goes (a sound cut short).
    static void reportDamaged(const std::string& file, const std::string& damage);
    // Why the file cannot be read whole ("no such file", "is a directory", "the file is empty",
    // the system's reason), or nothing when it can.
    static std::optional<std::string> fileProblem(const std::string& path);
    // Forgets which files were named (tests).
    static void reset();
};

}  // namespace platform
