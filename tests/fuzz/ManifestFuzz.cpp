// Feeds arbitrary text to the asset catalogue as manifest text, the way a damaged manifest
// reaches it at start-up or on a live reload. Every input must leave the catalogue readable:
// no crash, every listed identifier answers exists and has a path or a built-in class.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/DefaultAssetLibrary.h"
#include "platform/runtime/Boot.h"
#include "platform/runtime/Trace.h"
#include "platform/system/AssetWarning.h"
#include "QuietTarget.h"

// Every skipped record is named on standard error, once per record and reason: the target's
// own output goes (-close_fd_mask=2, unless the command line says otherwise; libFuzzer's and the
// sanitizers' reports stay), and the warnings named are forgotten after each input, so that
// neither the output nor the memory grows with the inputs run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    platform::Boot::run();
    // The warnings of malformed input are expected; keep the output quiet.
    platform::Trace::setSink([](const std::string&) {});
    fuzzquiet::closeTargetStandardError(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A catalogue of its own for each input: one kept for all of them would gather the
    // identifiers of every input, and the checks below, which list them all, would slow down as
    // the run goes on.
    platform::Ref<DefaultAssetLibrary> library = platform::make<DefaultAssetLibrary>();
    library->readManifestText(std::string(reinterpret_cast<const char*>(data), size));
    platform::AssetWarning::reset();
    for (const std::string& id : library->list(std::nullopt)) {
        if (!library->exists(id, std::nullopt)) std::abort();
        if (!library->getPath(id) && !library->className.count(id)) std::abort();
    }
    return 0;
}
