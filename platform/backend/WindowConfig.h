#pragma once

#include <string>

namespace platform {

// What the program asks of its window at start-up.
struct WindowConfig {
    int width = 640;
    int height = 480;
    double frameRate = 60;
    int background = 0xFFFFFF;  // 0xRRGGBB
    int flags = 0;              // WindowFlags bits
    std::string title;
};

}  // namespace platform
