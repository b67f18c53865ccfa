// Feeds arbitrary text to the reader of the headless input script (--input), the way a
// mistyped or hostile script reaches it. Every line must end as an event or a reported
// error, events in frame order and within the ranges the backend accepts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const platform::InputScript script = platform::InputScript::parse(text, &errors);
    int lastFrame = 0;
    for (const auto& entry : script.entries()) {
        if (entry.frame < lastFrame) __builtin_trap();
        lastFrame = entry.frame;
        if ((entry.kind == "mousedown" || entry.kind == "mouseup") && (entry.a < 0 || entry.a > 2))
            __builtin_trap();
    }
    return 0;
}
