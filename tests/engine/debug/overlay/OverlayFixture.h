#pragma once

#include <algorithm>
#include <ostream>

#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/debug/DebugWindowFixture.h"
#include "engine/debug/Window.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Stage.h"

namespace overlaytest {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

// The smallest box around every pixel that differs between the two frames (empty: none).
inline Box changedBox(const platform::BitmapData& before, const platform::BitmapData& after) {
    int left = after.get_width(), top = after.get_height(), right = -1, bottom = -1;
    for (int y = 0; y < after.get_height(); ++y) {
        for (int x = 0; x < after.get_width(); ++x) {
            if (after.getPixel32(x, y) == before.getPixel32(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// The 680 x 512 game with its overlay shown over a white screen, so that every part of a
// window (the dark title bar and the black shadow below it included) shows against it.
class OverlayTest : public debugtest::DebugWindowTest {
protected:
    void SetUp() override {
        debugtest::DebugWindowTest::SetUp();
        kestrel::KsG::cameras->set_bgColor(static_cast<int>(0xFFFFFFFFu));
        kestrel::KsG::debugger->set_visible(true);
        headless().frameAfter(17);
    }
    platform::Ref<platform::BitmapData> render() {
        return headless().stage().renderFrame()->clone();
    }
    // Where the window is drawn: shown alone against the overlay without windows. The box
    // takes in the 2-pixel shadow below the window.
    Box drawnBox(kestrel::Window& window) {
        for (const auto& each : overlay()._windows) each->set_visible(false);
        auto without = render();
        window.set_visible(true);
        auto with = render();
        return changedBox(*without, *with);
    }
};

}  // namespace overlaytest
