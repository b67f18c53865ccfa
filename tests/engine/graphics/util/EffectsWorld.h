#pragma once

#include <cstdint>

#include "engine/core/KsSprite.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/Ref.h"
#include "support/EngineWorld.h"
#include "support/Pixels.h"

namespace effectstest {

using testsupport::alphaOf;
using testsupport::blueOf;
using testsupport::greenOf;
using testsupport::redOf;

// A 680 x 512 game area and a fresh bitmap cache, without a game object.
class EffectsWorld : public testsupport::EngineWorldTest {
protected:
    // A sprite with a bitmap of its own, filled with one colour.
    static platform::Ref<kestrel::KsSprite> canvas(int width, int height, int color = 0) {
        const auto sprite = platform::create<kestrel::KsSprite>();
        sprite->makeGraphic(width, height, color, true);
        return sprite;
    }

    static std::uint32_t pixel(kestrel::KsSprite& sprite, int x, int y) {
        return testsupport::pixelAt(*sprite.graphic->bitmap, x, y);
    }

    // The number of pixels whose alpha is above half.
    static int covered(const platform::BitmapData& bitmap) {
        return testsupport::findPixels(bitmap, testsupport::isOpaque).count;
    }
};

}  // namespace effectstest
