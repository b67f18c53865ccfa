// Feeds arbitrary text to the console's value parsing, the way a typed or pasted command word
// reaches it: as a list word, as a property with indices and as a dotted path. Every input
// must give a list or nothing, and resolve or fail without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/debug/ConsoleUtil.h"
#include "engine/debug/ResolvedVariable.h"
#include "platform/runtime/Boot.h"
#include "platform/runtime/Dynamic.h"

namespace {

// A record with nested lists and records for paths to walk.
const platform::Dynamic& record() {
    static const platform::Dynamic value = [] {
        platform::Boot::run();
        using platform::Dynamic;
        Dynamic inner =
            Dynamic::anon({{"c", 5}, {"list", Dynamic::array({1, Dynamic::array({2, 3})})}});
        return Dynamic::anon({{"a", inner}, {"b", Dynamic::array({inner, "text"})}});
    }();
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::Dynamic& root = record();
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::Dynamic list = kestrel::ConsoleUtil::parseArray(text);
    if (!list.isNull() && !list.isArray()) std::abort();
    kestrel::ConsoleUtil::resolveProperty(root, text);
    platform::Ref<kestrel::ResolvedVariable> found =
        kestrel::ConsoleUtil::resolveObjectAndVariable(text, root);
    if (found && found->variableName.size() > text.size()) std::abort();
    return 0;
}
