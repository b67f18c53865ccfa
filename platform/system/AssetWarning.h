#pragma once

#include <string>

#include "platform/runtime/DataFile.h"

namespace platform {

// Tells on standard error that an asset could not be loaded, naming the file (or the asset's
// identifier) and the reason, so a broken installation shows what is wrong while the program
// goes on without the asset. Each file is named once per run: a sound asked for on every shot
// must not flood the output. A name comes from outside the program (the manifest) and is
// quoted fit to print (PrintableText); a reason that quotes outside text must be made so by
// its caller.
class AssetWarning {
public:
    static constexpr const char* EMPTY = DataFile::EMPTY;

    static void report(const std::string& file, const std::string& reason);
    // For an asset that loaded all the same, as far as it goes (a sound cut short).
    static void reportDamaged(const std::string& file, const std::string& damage);
    // For an asset that loaded in another way than asked, and why (a sound decoded as it plays
    // because memory could not hold it decoded).
    static void reportNotice(const std::string& file, const std::string& notice);
    // For one record of a list of assets (the manifest) that was left out: `record` says which
    // ("record 2 (\"ship\")"). Each record and reason is named once per run.
    static void reportSkipped(const std::string& file, const std::string& record,
                              const std::string& reason);
    // For the records of one read past those named one by one: "skipped 5 more records".
    static void reportMoreSkipped(const std::string& file, long long count);
    // Forgets which files were named (tests).
    static void reset();
};

}  // namespace platform
