#pragma once

#include <functional>

namespace platform {

// The system mouse cursor's visibility. The backend applies it to the window.
class Cursor {
public:
    static void show();
    static void hide();
    static bool isVisible();
    // The backend's way of applying a change (null: only remembered).
    static void setApplier(std::function<void(bool visible)> applier);
};

}  // namespace platform
