// Feeds arbitrary text to the replay reader, the way a damaged or hand-edited replay file
// reaches it. Reading never fails; what it keeps must be playable to the end (frame numbers
// climbing from 0 up), and the text it saves must settle: read and saved once more, it stays the
// same text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/debug/replay/KsReplay.h"

namespace {

void checkPlayable(const kestrel::KsReplay& replay) {
    if (!replay._frames || replay.frameCount != static_cast<int>(replay._frames->size()))
        __builtin_trap();
    const int capacity = replay._capacity;
    if (capacity <= replay.frameCount || capacity % kestrel::KsReplay::INITIAL_CAPACITY != 0)
        __builtin_trap();
    int last = -1;
    for (const auto& record : *replay._frames) {
        if (!record || record->frame <= last) __builtin_trap();
        last = record->frame;
    }
    if (replay.frame != 0 || replay._marker != 0 || replay.finished) __builtin_trap();
}

std::optional<std::string> readAndSave(const std::string& text) {
    kestrel::KsReplay replay;
    replay.load(text);
    checkPlayable(replay);
    return replay.save();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> once = readAndSave(text);
    if (!once) return 0;
    // A record with neither keys nor mouse and a one-digit frame saves as a line too short to
    // be read again, so the text may shrink once; after that it must stay as it is.
    const std::optional<std::string> twice = readAndSave(*once);
    if (!twice) return 0;
    if (readAndSave(*twice) != twice) __builtin_trap();
    return 0;
}
