/*
 * Picks a game size that keeps the ratio of KsG's width to height; BaseScaleMode's measure then
 * scales and centres it.
 */
#include "engine/core/scaleModes/RatioScaleMode.h"

#include <cmath>

#include "engine/core/KsG.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

RatioScaleMode::RatioScaleMode(bool fillScreen) : fillScreen(fillScreen) {}

void RatioScaleMode::updateGameSize(int width, int height) {
    const double ratio = static_cast<double>(KsG::width) / KsG::height;
    const double windowRatio = static_cast<double>(width) / height;
    // Example: an 800x600 game (1.333) in a 1000x600 window (1.667) fits the height, at 800x600.
    // With fillScreen it fits the width instead, at 1000 by floor(750), so the offset is -75 and
    // 75 pixels are cut top and bottom.
    bool fitToWidth = ratio > windowRatio;
    if (fillScreen) fitToWidth = !fitToWidth;
    if (fitToWidth) {
        gameSize->x = width;
        gameSize->y = std::floor(gameSize->x / ratio);
    } else {
        gameSize->y = height;
        gameSize->x = std::floor(gameSize->y * ratio);
    }
}

void RatioScaleMode::registerClass() {
    using S = RatioScaleMode;
    platform::ClassInfo::define<S>("kestrel.system.scaleModes.RatioScaleMode")
        .parent<BaseScaleMode>()
        .field("fillScreen", &S::fillScreen)
        .constructor<bool>({platform::Dynamic(false)});
}

}  // namespace kestrel
