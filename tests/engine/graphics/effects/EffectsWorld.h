#pragma once

#include <gtest/gtest.h>

#include "engine/core/BitmapFrontEnd.h"
#include "engine/core/KsG.h"
#include "engine/core/KsSprite.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/display/BitmapData.h"
#include "platform/runtime/Ref.h"
#include "support/HeadlessGameFixture.h"

namespace effectstest {

inline int alphaOf(int argb) { return (static_cast<unsigned>(argb) >> 24) & 0xFF; }
inline int redOf(int argb) { return (argb >> 16) & 0xFF; }
inline int greenOf(int argb) { return (argb >> 8) & 0xFF; }
inline int blueOf(int argb) { return argb & 0xFF; }

// A 680 x 512 game area and a fresh bitmap cache, without a game object.
class EffectsWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::bootEngineForTests();
    }

    void SetUp() override {
        kestrel::KsG::width = 680;
        kestrel::KsG::height = 512;
        kestrel::KsG::bitmap = platform::create<kestrel::BitmapFrontEnd>();
    }

    void TearDown() override { kestrel::KsG::bitmap->clearCache(); }

    // A sprite with a bitmap of its own, filled with one colour.
    static platform::Ref<kestrel::KsSprite> canvas(int width, int height, int color = 0) {
        const auto sprite = platform::create<kestrel::KsSprite>();
        sprite->makeGraphic(width, height, color, true);
        return sprite;
    }

    static int pixel(kestrel::KsSprite& sprite, int x, int y) {
        return sprite.graphic->bitmap->getPixel32(x, y);
    }

    // The number of pixels whose alpha is above half.
    static int covered(const platform::BitmapData& bitmap) {
        int count = 0;
        for (int y = 0; y < bitmap.get_height(); ++y) {
            for (int x = 0; x < bitmap.get_width(); ++x) count += alphaOf(bitmap.getPixel32(x, y)) > 0x80;
        }
        return count;
    }
};

}  // namespace effectstest
