#pragma once

namespace platform {

// Where an event is on its way through the display list when a listener sees it.
struct EventPhase {
    static constexpr int CAPTURING_PHASE = 1;  // from the stage down towards the target
    static constexpr int AT_TARGET = 2;        // at the object the event is about
    static constexpr int BUBBLING_PHASE = 3;   // from the target's parent back up to the stage
};

}  // namespace platform
