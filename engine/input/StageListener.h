#pragma once

#include "platform/display/list/EventDispatcher.h"

namespace kestrel {

// Adds (on) or removes (off) one listener of an input manager on the stage; nothing without a
// stage (tests and tools that run without a display).
inline void setStageListener(platform::EventDispatcher* stage, const char* type,
                             const platform::EventListener& listener, bool on) {
    if (!stage) return;
    if (on) {
        stage->addEventListener(type, listener);
    } else {
        stage->removeEventListener(type, listener);
    }
}

}  // namespace kestrel
