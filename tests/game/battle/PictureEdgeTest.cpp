#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsSprite.h"
#include "engine/core/scaleModes/BaseScaleMode.h"
#include "engine/input/mouse/KsMouse.h"
#include "engine/math/KsPoint.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Stage.h"

namespace battletest {
namespace {

using kestrel::KsG;
using kestrel::KsSprite;

// The battle's sea and light overlay replaced by plain pictures of the same sizes, so that the
// whole game picture is one colour wherever both cover it: the background fill (pink) shows
// where the sea falls short, the sea alone where the overlay does.
constexpr int SEA = static_cast<int>(0xFF164251u);
constexpr int LIGHT = static_cast<int>(0x80FFE0A0u);

struct EdgeCase {
    const char* name;
    int stageWidth;
    int stageHeight;
    bool smoothing;  // the camera's
};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

// A window and the game picture in it (the scale mode's offset and size, in stage pixels).
struct Picture {
    int left, top, width, height;
};

class PictureEdgeTest : public BattleTest, public ::testing::WithParamInterface<EdgeCase> {
protected:
    void SetUp() override {
        testsupport::HeadlessGame::Options options;
        options.stageWidth = GetParam().stageWidth;
        options.stageHeight = GetParam().stageHeight;
        startBattle(options);
        KsG::camera->set_antialiasing(GetParam().smoothing);
        KsG::mouse->set_visible(false);
        sea = battle->members.get(0).as<KsSprite>();
        ASSERT_TRUE(sea) << "the battle's first member is its sea";
        sea->makeGraphic(sea->frameWidth, sea->frameHeight, SEA);
        battle->halo->makeGraphic(battle->halo->frameWidth, battle->halo->frameHeight, LIGHT);
    }

    // Everything but the sea and the light overlay is hidden.
    void hideAllButSeaAndLight() {
        for (int i = 0; i < battle->members.length(); ++i) {
            auto member = battle->members.get(i);
            if (member) member->visible = member == sea || member == battle->haloGroup;
        }
        for (int i = 0; i < battle->haloGroup->members.length(); ++i) {
            auto member = battle->haloGroup->members.get(i);
            if (member) member->visible = member == battle->halo;
        }
    }

    static Picture picture() {
        const auto& mode = *KsG::scaleMode;
        return {static_cast<int>(mode.offset->x), static_cast<int>(mode.offset->y),
                static_cast<int>(mode.gameSize->x), static_cast<int>(mode.gameSize->y)};
    }

    // The first pixel of the picture's two outer columns and rows on each side that differs
    // from the picture's centre, described; empty when there is none.
    static std::string edgeMismatch(const platform::BitmapData& frame, const Picture& p) {
        const auto at = [&](int x, int y) {
            return static_cast<std::uint32_t>(frame.getPixel32(x, y));
        };
        const std::uint32_t centre = at(p.left + p.width / 2, p.top + p.height / 2);
        const auto differs = [&](int x, int y) {
            if (at(x, y) == centre) return std::string();
            std::ostringstream text;
            text << "(" << x << ", " << y << ") is " << std::hex << at(x, y)
                 << " where the centre is " << centre;
            return text.str();
        };
        const int right = p.left + p.width - 1;
        const int bottom = p.top + p.height - 1;
        for (int y = p.top; y <= bottom; ++y) {
            for (int x : {p.left, p.left + 1, right - 1, right}) {
                if (auto found = differs(x, y); !found.empty()) return found;
            }
        }
        for (int x = p.left; x <= right; ++x) {
            for (int y : {p.top, p.top + 1, bottom - 1, bottom}) {
                if (auto found = differs(x, y); !found.empty()) return found;
            }
        }
        return {};
    }

    platform::Ref<KsSprite> sea;
};

// A boat's explosion shakes the view as far as the sea reaches past it (50 pixels), by
// fractions of a pixel at a time; the shake is held at that strength here (the tweens' clock
// stands still), so the view also reaches the sea's edges. Whatever the scroll, the picture's
// outer columns and rows show the light over the sea, as its centre does, at a zoom that is
// not a whole number too.
TEST_P(PictureEdgeTest, TheOuterColumnsAndRowsMatchThePictureThroughAStrongShake) {
    constexpr int FRAMES = 20;
    battle->shake(1, 50, 50);
    const Picture p = picture();
    int fractionalScrolls = 0;
    int fullReaches = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        hideAllButSeaAndLight();
        headless().frameAfter(FRAME_MS + 1);
        const auto& scroll = *KsG::camera->scroll;
        if (scroll.x != std::floor(scroll.x)) ++fractionalScrolls;
        if (std::abs(scroll.x) == 50 || std::abs(scroll.y) == 50) ++fullReaches;
        const platform::BitmapData& image = *headless().stage().renderFrame();
        const std::uint32_t centre = static_cast<std::uint32_t>(
            image.getPixel32(p.left + p.width / 2, p.top + p.height / 2));
        ASSERT_NE(centre, static_cast<std::uint32_t>(SEA)) << "the light is drawn over the sea";
        const std::string mismatch = edgeMismatch(image, p);
        ASSERT_EQ(mismatch, "") << "frame " << frame << ", scroll (" << scroll.x << ", " << scroll.y
                                << ")";
    }
    EXPECT_GT(fractionalScrolls, 0) << "the shake moves the view by fractions of a pixel";
    EXPECT_GT(fullReaches, 0) << "the shake reaches the edge of the sea";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Windows, PictureEdgeTest,
    ::testing::Values(
        // Full screen on 1080p: the picture 1434 x 1080, zoomed 2.1088 across and 2.109375 down.
        EdgeCase{"FullHd", 1920, 1080, false},
        // 956 x 720: half the picture's width times the zoom comes out a hair under 478.
        EdgeCase{"Hd", 1280, 720, false},
        // Smoothed sampling (slow in the test build, hence the smaller window).
        EdgeCase{"HdSmoothed", 1280, 720, true},
        // An odd picture width, 1195.
        EdgeCase{"OddWidth", 1600, 900, false},
        // The game's own size, 1:1.
        EdgeCase{"OwnSize", 680, 512, false}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace battletest
