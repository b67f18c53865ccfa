#pragma once

namespace kestrel {

// Registers by name the replay's frame, key and mouse records.
void registerReplayRecordClasses();

}  // namespace kestrel
