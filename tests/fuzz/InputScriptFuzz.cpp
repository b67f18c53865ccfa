// Feeds arbitrary text to the reader of the headless input script (--input), the way a
// mistyped or hostile script reaches it. Every line must end as an event or a counted error,
// events in frame order and within the ranges the backend accepts, and the reported errors
// few, short and printable whatever the line held.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/InputScript.h"

namespace {

// Longer than any reason with a word of the line quoted (escaped, at most four bytes for one).
constexpr std::size_t LONGEST_ERROR = 512;

bool printable(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::InputScript;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const InputScript script = InputScript::parse(text, &errors);
    int lastFrame = 0;
    for (const auto& entry : script.entries()) {
        if (entry.frame < lastFrame) __builtin_trap();
        lastFrame = entry.frame;
        if ((entry.kind == "mousedown" || entry.kind == "mouseup") && (entry.a < 0 || entry.a > 2))
            __builtin_trap();
    }
    if (errors.size() > static_cast<std::size_t>(InputScript::MAX_REPORTED_ERRORS))
        __builtin_trap();
    if (script.skippedLines() < static_cast<long long>(errors.size())) __builtin_trap();
    for (const auto& error : errors)
        if (error.size() > LONGEST_ERROR || !printable(error)) __builtin_trap();
    return 0;
}
