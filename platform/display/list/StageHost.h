#pragma once

#include <string>

namespace platform {

// What a stage asks of the window that shows it. Backends implement it; a stage without a
// host (in tests) only records the requests.
class StageHost {
public:
    virtual ~StageHost() = default;
    virtual void displayStateChanged(const std::string& state) = 0;
    virtual void frameRateChanged(double framesPerSecond) = 0;
    // The scale mode or alignment changed: the stage size may have to follow the window.
    virtual void layoutChanged() = 0;
    virtual void quitRequested() = 0;
};

}  // namespace platform
