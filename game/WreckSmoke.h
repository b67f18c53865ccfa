#pragma once

#include "platform/runtime/Ref.h"

namespace kestrel {
class KsTypedEmitter;
}  // namespace kestrel

// The smoke trail of a falling wreck piece: a stream of cannon-smoke puffs in the battle's effect
// layer, which the piece moves along with itself and drops when it ends.
class WreckSmoke {
public:
    WreckSmoke() = delete;

    // A smoke emitter at (0, 0) with room for `room` puffs, 30 of them loaded, fading from
    // opaque to about a third, already in the effect layer; the caller sizes and starts it.
    static platform::Ref<kestrel::KsTypedEmitter> make(int room);
    // Takes the emitter out of the effect layer and clears the reference; the battle keeps a
    // few ended emitters for the next wrecks, and destroys the others.
    static void drop(platform::Ref<kestrel::KsTypedEmitter>& emitter);
};
