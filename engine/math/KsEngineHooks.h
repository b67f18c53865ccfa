#pragma once

#include <string>

#include "platform/display/list/BitmapData.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// What the math, angle, velocity and string functions read from the running game: the mouse
// position, the debugger's number precision and images by asset identifier. The game hub installs
// the readers when it starts; until then the mouse reads as (0, 0) everywhere, debug text uses
// three decimals and no image is found.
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
    using BitmapReader = platform::Ref<platform::BitmapData> (*)(const std::string& identifier);

    static inline MouseReader mouse = nullptr;
    static inline PrecisionReader debugPrecision = nullptr;
    static inline BitmapReader assetBitmap = nullptr;

    static constexpr int DEFAULT_DEBUG_PRECISION = 3;

    static MousePosition readMouse() { return mouse ? mouse() : MousePosition{}; }
    static platform::Ref<platform::BitmapData> readAssetBitmap(const std::string& identifier) {
        return assetBitmap ? assetBitmap(identifier) : nullptr;
    }
    static int readDebugPrecision() {
        return debugPrecision ? debugPrecision() : DEFAULT_DEBUG_PRECISION;
    }
};

}  // namespace kestrel
