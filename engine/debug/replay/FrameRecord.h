#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/debug/replay/CodeValuePair.h"
#include "engine/debug/replay/MouseRecord.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// What the keyboard and the mouse did in one frame of a replay.
//
// Its line in the replay text, with no blanks: the frame number, "k", the keys as code:value
// pairs separated by ",", "m", then the mouse as x,y,button,wheel. Keys and mouse are left out
// when null, so frame 13 with only key 65 held is "13k65:1m".
class FrameRecord : public platform::Object {
public:
    using Keys = std::vector<platform::Ref<CodeValuePair>>;

    FrameRecord() = default;

    static void registerClass();

    int frame = 0;
    // Null when no key was down.
    std::optional<Keys> keys;
    // Null when the mouse was idle.
    platform::Ref<MouseRecord> mouse;

    // Fills the record (the frame number rounded down) and returns it.
    virtual platform::Ref<FrameRecord> create(double frameNumber,
                                              const std::optional<Keys>& keys = std::nullopt,
                                              const platform::Ref<MouseRecord>& mouse = nullptr);
    // Drops the keys and the mouse record.
    virtual void destroy();
    // The frame line, without a line end.
    virtual std::string save() const;
    // Fills the record from a frame line and returns it. Reading never fails: numbers that do
    // not parse read as 0, key entries that are not one code:value pair are skipped, and a
    // mouse part of fewer than four numbers is ignored (further numbers are too).
    virtual platform::Ref<FrameRecord> load(std::string_view line);
};

}  // namespace kestrel
