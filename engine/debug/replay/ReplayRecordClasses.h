#pragma once

namespace kestrel {

// Registers by name the replay and its frame, key and mouse records.
void registerReplayRecordClasses();

}  // namespace kestrel
