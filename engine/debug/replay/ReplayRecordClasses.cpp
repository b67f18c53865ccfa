/*
 * Registers the four replay classes by name: first the key and mouse records, then the frame
 * record that holds them, then the replay.
 */
#include "engine/debug/replay/ReplayRecordClasses.h"

#include "engine/debug/replay/CodeValuePair.h"
#include "engine/debug/replay/FrameRecord.h"
#include "engine/debug/replay/KsReplay.h"
#include "engine/debug/replay/MouseRecord.h"

namespace kestrel {

void registerReplayRecordClasses() {
    CodeValuePair::registerClass();
    MouseRecord::registerClass();
    FrameRecord::registerClass();
    KsReplay::registerClass();
}

}  // namespace kestrel
