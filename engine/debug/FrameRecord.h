#pragma once

#include <optional>
#include <vector>

#include "engine/debug/CodeValuePair.h"
#include "engine/debug/MouseRecord.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// What the keyboard and the mouse did in one frame of a replay.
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
};

}  // namespace kestrel
