// Feeds arbitrary text to the asset catalogue as manifest text, the way a damaged manifest
// reaches it at start-up or on a live reload. Every input must leave the catalogue readable:
// no crash, every listed identifier answers exists and has a path or a built-in class.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/DefaultAssetLibrary.h"
#include "platform/runtime/Boot.h"
#include "platform/runtime/Trace.h"

namespace {

DefaultAssetLibrary& catalogue() {
    static platform::Ref<DefaultAssetLibrary> library = [] {
        platform::Boot::run();
        // The warnings of malformed input are expected; keep the output quiet.
        platform::Trace::setSink([](const std::string&) {});
        return platform::make<DefaultAssetLibrary>();
    }();
    return *library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DefaultAssetLibrary& library = catalogue();
    library.readManifestText(std::string(reinterpret_cast<const char*>(data), size));
    for (const std::string& id : library.list(std::nullopt)) {
        if (!library.exists(id, std::nullopt)) std::abort();
        if (!library.getPath(id) && !library.className.count(id)) std::abort();
    }
    return 0;
}
