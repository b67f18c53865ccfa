#pragma once

#include <string>

namespace platform {

// How touch input is reported: "none" (as mouse events only), "touchPoint" (touch events)
// or "gesture".
struct MultitouchInputMode {
    static constexpr const char* NONE = "none";
    static constexpr const char* TOUCH_POINT = "touchPoint";
    static constexpr const char* GESTURE = "gesture";
};

// The touch input settings of the program.
class Multitouch {
public:
    static const std::string& get_inputMode();
    // Unknown modes are ignored.
    static void set_inputMode(const std::string& mode);
    static int get_maxTouchPoints();
    static bool get_supportsTouchEvents();
    // The backend reports what the machine offers.
    static void setCapabilities(int maxTouchPoints);
};

}  // namespace platform
