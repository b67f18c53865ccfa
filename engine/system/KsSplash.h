#pragma once

#include "engine/core/KsState.h"

namespace platform {
class ClassInfo;
}

namespace kestrel {

// The engine's start-up splash state. This program skips it; its `nextState` (the state that
// follows it) stays null.
class KsSplash : public KsState {
public:
    KsSplash() = default;

    static void registerClass();

    static inline const platform::ClassInfo* nextState = nullptr;
};

}  // namespace kestrel
