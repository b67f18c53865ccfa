#pragma once

#include <cstdint>
#include <string>

#include "engine/display/text/KsText.h"
#include "engine/graphics/KsGraphic.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/Ref.h"
#include "support/EngineWorld.h"
#include "support/Pixels.h"

namespace texttest {

using testsupport::blueOf;
using testsupport::findPixels;
using testsupport::greenOf;
using testsupport::hasInk;
using testsupport::isOpaque;
using testsupport::PixelBox;
using testsupport::redOf;

// Text drawn in white, borders in pure red: a pixel is one or the other, mixed at glyph edges.
inline bool isWhiteText(std::uint32_t argb) {
    return isOpaque(argb) && greenOf(argb) > 0xC0 && blueOf(argb) > 0xC0;
}
inline bool isRedBorder(std::uint32_t argb) {
    return isOpaque(argb) && redOf(argb) > 0xC0 && greenOf(argb) < 0x40;
}

// Text sprites with a fresh bitmap cache and no game object.
class TextWorld : public testsupport::EngineWorldTest {
protected:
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
