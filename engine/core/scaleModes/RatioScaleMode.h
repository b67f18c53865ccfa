#pragma once

#include "engine/core/scaleModes/BaseScaleMode.h"

namespace kestrel {

// Keeps the game's aspect ratio and centres it: letterboxed inside the window, or, with
// fillScreen, covering the window and cut on two sides.
class RatioScaleMode : public BaseScaleMode {
public:
    explicit RatioScaleMode(bool fillScreen = false);

    static void registerClass();

    bool fillScreen;

    void updateGameSize(int width, int height) override;
};

}  // namespace kestrel
