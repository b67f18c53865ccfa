#pragma once

namespace kestrel {

// What the math, angle, velocity and string functions read from the running game: the mouse
// position and the debugger's number precision. The game hub installs the readers when it starts;
// until then the mouse reads as (0, 0) everywhere and debug text uses three decimals.
class KsEngineHooks {
public:
    struct MousePosition {
        int screenX = 0;
        int screenY = 0;
        int x = 0;
        int y = 0;
    };
    using MouseReader = MousePosition (*)();
    using PrecisionReader = int (*)();

    static inline MouseReader mouse = nullptr;
    static inline PrecisionReader debugPrecision = nullptr;

    static constexpr int DEFAULT_DEBUG_PRECISION = 3;

    static MousePosition readMouse() { return mouse ? mouse() : MousePosition{}; }
    static int readDebugPrecision() {
        return debugPrecision ? debugPrecision() : DEFAULT_DEBUG_PRECISION;
    }
};

}  // namespace kestrel
