/*
 * Keeps the touch input mode and the machine's touch point count in one function-local static that
 * every caller shares. The mode starts as touch point and the count starts at 0 until the backend
 * reports it.
 */
#include "platform/backend/Multitouch.h"

namespace platform {

namespace {

struct TouchSettings {
    std::string mode = MultitouchInputMode::TOUCH_POINT;
    int maxTouchPoints = 0;
};

TouchSettings& settings() {
    static TouchSettings s;
    return s;
}

}  // namespace

const std::string& Multitouch::get_inputMode() { return settings().mode; }

void Multitouch::set_inputMode(const std::string& mode) {
    if (mode == MultitouchInputMode::NONE || mode == MultitouchInputMode::TOUCH_POINT ||
        mode == MultitouchInputMode::GESTURE)
        settings().mode = mode;
}

int Multitouch::get_maxTouchPoints() { return settings().maxTouchPoints; }

bool Multitouch::get_supportsTouchEvents() { return settings().maxTouchPoints > 0; }

void Multitouch::setCapabilities(int maxTouchPoints) {
    // Negative counts are stored as 0, which also makes get_supportsTouchEvents false.
    settings().maxTouchPoints = maxTouchPoints < 0 ? 0 : maxTouchPoints;
}

}  // namespace platform
