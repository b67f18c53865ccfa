#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/BitmapFrontEnd.h"
#include "engine/core/KsG.h"
#include "engine/display/KsText.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/display/BitmapData.h"
#include "platform/runtime/Ref.h"
#include "support/HeadlessGameFixture.h"

namespace texttest {

// The box covering the pixels a test looks for; empty when none matched.
struct PixelBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    bool empty() const { return count == 0; }
};

using PixelTest = std::function<bool(unsigned argb)>;

inline bool isOpaque(unsigned argb) { return (argb >> 24) > 0x80; }
// Any coverage at all: the box of such pixels moves exactly with the copies drawn.
inline bool hasInk(unsigned argb) { return (argb >> 24) != 0; }
inline int red(unsigned argb) { return (argb >> 16) & 0xFF; }
inline int green(unsigned argb) { return (argb >> 8) & 0xFF; }
inline int blue(unsigned argb) { return argb & 0xFF; }
// Text drawn in white, borders in pure red: a pixel is one or the other, mixed at glyph edges.
inline bool isWhiteText(unsigned argb) { return isOpaque(argb) && green(argb) > 0xC0 && blue(argb) > 0xC0; }
inline bool isRedBorder(unsigned argb) { return isOpaque(argb) && red(argb) > 0xC0 && green(argb) < 0x40; }

inline PixelBox find(const platform::BitmapData& bitmap, const PixelTest& test) {
    PixelBox box;
    for (int y = 0; y < bitmap.get_height(); ++y) {
        for (int x = 0; x < bitmap.get_width(); ++x) {
            if (!test(static_cast<unsigned>(bitmap.getPixel32(x, y)))) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    }
    return box;
}

// Text sprites with a fresh bitmap cache and no game object.
class TextWorld : public ::testing::Test {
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

    static platform::Ref<kestrel::KsText> text(double fieldWidth, const std::string& content,
                                               double size = 16) {
        return platform::create<kestrel::KsText>(0, 0, fieldWidth, content, size);
    }

    // The text's bitmap as drawn now (rebuilt first when stale).
    static const platform::BitmapData& pixels(kestrel::KsText& sprite) {
        sprite.calcFrame();
        return *sprite.graphic->bitmap;
    }
};

}  // namespace texttest
