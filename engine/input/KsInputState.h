#pragma once

namespace kestrel {

// The four states of a pressable input; just-states last for one game step.
struct KsInputState {
    static constexpr int JUST_RELEASED = -1;
    static constexpr int RELEASED = 0;
    static constexpr int PRESSED = 1;
    static constexpr int JUST_PRESSED = 2;
};

}  // namespace kestrel
