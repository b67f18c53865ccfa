#pragma once

#include <cstddef>
#include <vector>

#include "platform/runtime/Ref.h"

namespace kestrel {
class KsTypedEmitter;
}  // namespace kestrel

// Ended particle emitters of one kind that a battle keeps for its next effects of that kind:
// wrecks and splashes come and go all battle long, and each used to build an emitter and its
// particles from the heap. Only for emitters whose particles were loaded from a sheet with a
// random frame each (KsTypedEmitter::loadParticles with Multiple), the same every time.
class IdleEmitters {
public:
    explicit IdleEmitters(std::size_t capacity);
    ~IdleEmitters();

    // A kept emitter made as a new one at (x, y) loaded the same way would be: inert, alive,
    // each particle dead with a random frame of the sheet, drawn in the order loading draws
    // them. Its other settings are as its last user left them. Null when none is kept.
    platform::Ref<kestrel::KsTypedEmitter> take(double x, double y);
    // Kills the emitter and keeps it while there is room; destroys it otherwise.
    void give(platform::Ref<kestrel::KsTypedEmitter> emitter);
    void clear();
    std::size_t size() const { return _idle.size(); }

private:
    std::size_t _capacity;
    std::vector<platform::Ref<kestrel::KsTypedEmitter>> _idle;
};
