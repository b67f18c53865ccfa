/*
 * Registers the replay's code-value pair, mouse record, frame record and replay classes by name,
 * in that order.
 */
#include "engine/debug/ReplayRecordClasses.h"

#include "engine/debug/CodeValuePair.h"
#include "engine/debug/FrameRecord.h"
#include "engine/debug/KsReplay.h"
#include "engine/debug/MouseRecord.h"

namespace kestrel {

void registerReplayRecordClasses() {
    CodeValuePair::registerClass();
    MouseRecord::registerClass();
    FrameRecord::registerClass();
    KsReplay::registerClass();
}

}  // namespace kestrel
