#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConsoleFixture.h"

namespace {

// Lines that once left an object failing in a frame after them (found by fuzzing the console):
// a failure there escapes the frame loop and ends the program. The game must run on through the
// frames after them, and the console still answer.
struct FoundInput {
    const char* name;
    std::vector<std::string> lines;
};

class LaterFramesTest : public consoletest::SmallGameConsoleTest,
                        public ::testing::WithParamInterface<FoundInput> {};

TEST_P(LaterFramesTest, GameRunsOnAfterTheLines) {
    for (const std::string& line : GetParam().lines) runAndStep(line, 1);
    ASSERT_EQ(console().objectStack.size(), 1u) << "the first line makes the object";
    headless().frames(10);
    EXPECT_EQ(run("resetState"), (std::vector<std::string>{"C:resetState: State has been reset"}));
    headless().frames(2);
    runAndStep("create kestrel.KsSprite false", 1);
    EXPECT_EQ(console().objectStack.size(), 2u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FoundLines, LaterFramesTest,
    ::testing::Values(
        // The group's reset revived it, and its update moved it with its released velocity.
        FoundInput{"DestroyedSpriteGroupReset",
              {"create kestrel.group.KsTypedSpriteGroup", "call 1.destroy", "call 1.reset"}},
        // The missing format arrived as null and the next redraw read it.
        FoundInput{"TextFormatWithoutArguments",
              {"cr kestrel.text.KsText  2 2  e", "call 1.addFormat"}},
        // initVars made the destroyed sprite's parts again but its screen point, and the drawing
        // of the revived sprite read the missing point.
        FoundInput{"DestroyedSpriteVarsMadeAgain",
              {"create kestrel.KsSprite", "call 1.destroy", "call 1.initVars", "call 1.revive"}},
        // An infinite multiplier, and one not a number ("hi"), reached the text's redrawing.
        FoundInput{"ColourMultipliersOutOfRange",
              {"create kestrel.text.KsText false 2 2 120 hi", "call 1.setColorTransform 1e999 hi"}},
        // The hub's reset, and a cleared cache, destroyed the graphic that the sprite drew,
        // and the next drawing read its destroyed frame.
        FoundInput{"CacheResetUnderASprite",
              {"create kestrel.KsSprite false 10 10", "call KsG.reset"}},
        FoundInput{"CacheClearedUnderASprite",
              {"create kestrel.KsSprite false 10 10", "call KsG.bitmap.clearCache"}}),
    [](const ::testing::TestParamInfo<FoundInput>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
