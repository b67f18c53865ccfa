#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KsG.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"
#include "engine/core/frontEnds/DebuggerFrontEnd.h"
#include "engine/core/frontEnds/VCRFrontEnd.h"
#include "engine/extras/postprocess/PostProcess.h"
#include "platform/display/list/BitmapData.h"
#include "platform/display/list/Shape.h"
#include "platform/gl/GL.h"
#include "platform/gl/GLContext.h"
#include "platform/runtime/ClassInfo.h"
#include "platform/runtime/Reflect.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/Assets.h"
#include "support/GLTestSupport.h"
#include "support/HeadlessGameFixture.h"
#include "support/Pixels.h"

namespace {

using kestrel::KsG;
using kestrel::PostProcess;
using platform::GL;
using platform::Ref;

// Fragment shaders of the tests, as text assets of the library "post".
const std::string HEAD =
    "precision mediump float;\nvarying vec2 vTexCoord;\nuniform sampler2D uImage0;\n";
const std::map<std::string, std::string> SHADERS = {
    {"invert",
     HEAD +
         "void main() { vec4 c = texture2D(uImage0, vTexCoord); gl_FragColor = vec4(1.0 - c.rgb, 1.0); }"},
    {"halve",
     HEAD +
         "void main() { vec4 c = texture2D(uImage0, vTexCoord); gl_FragColor = vec4(c.rgb * 0.5, 1.0); }"},
    {"white", HEAD + "void main() { gl_FragColor = vec4(1.0); }"},
    // Red: the input's red inverted; green and blue: the resolution in 2048ths.
    {"sized", HEAD +
                  "uniform vec2 uResolution;\nvoid main() { vec4 c = texture2D(uImage0, vTexCoord);"
                  " gl_FragColor = vec4(1.0 - c.r, uResolution / 2048.0, 1.0); }"},
    {"clock", HEAD + "uniform float uTime;\nuniform float uLevel;\nuniform float uShift;\n"
                     "void main() { gl_FragColor = vec4(fract(uTime), uLevel, uShift, 1.0); }"},
    {"broken", "void main() { this is not a shader }"},
    // Compiles, but reads a varying that the vertex shader does not write.
    {"unlinked",
     HEAD + "varying vec2 vElsewhere;\nvoid main() { gl_FragColor = vec4(vElsewhere, 0.0, 1.0); }"},
};

class ShaderLibrary : public platform::AssetLibrary {
public:
    bool exists(const std::string& id, platform::OptionalAssetType) override {
        return SHADERS.count(id) > 0;
    }
    std::optional<std::string> getText(const std::string& id) override {
        const auto found = SHADERS.find(id);
        return found == SHADERS.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
};

constexpr std::uint32_t BACKGROUND = 0xFF204060u;
constexpr std::uint32_t SQUARE = 0xFFFF0000u;  // the top-left 100 x 50 of the picture

std::uint32_t inverted(std::uint32_t argb) { return 0xFF000000u | (~argb & 0xFFFFFFu); }

std::string hex(std::uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

// Pixels equal within one step per channel (GL's float arithmetic may round either way).
::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1)
            return ::testing::AssertionFailure() << hex(actual) << " is not " << hex(expected);
    }
    return ::testing::AssertionSuccess();
}

std::uint32_t channels(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

int byteOf(double unit) { return static_cast<int>(unit * 255.0 + 0.5); }

// A headless game whose picture is the camera background with a red square at the top left,
// drawn just below the post-process layer.
class PostProcessTest : public testsupport::HeadlessGameTest {
protected:
    void SetUp() override {
        platform::Assets::registerLibrary("post", platform::make<ShaderLibrary>());
        start();
        KsG::cameras->set_bgColor(static_cast<int>(BACKGROUND));
        auto square = platform::make<platform::Shape>();
        square->get_graphics()->beginFill(static_cast<int>(SQUARE & 0xFFFFFF));
        square->get_graphics()->drawRect(0, 0, 100, 50);
        auto& game = headless().game();
        game.addChildAt(square, game.getChildIndex(game.postProcessLayer));
    }

    Ref<PostProcess> pass(const std::string& shader) {
        return platform::make<PostProcess>("post:" + shader);
    }
    std::uint32_t pixel(int x, int y) {
        return testsupport::pixelAt(*headless().stage().frame(), x, y);
    }
};

TEST_F(PostProcessTest, InvertingPassChangesThePresentedFrameUpright) {
    KS_REQUIRE_GL();
    headless().frames(2);
    ASSERT_EQ(pixel(10, 10), SQUARE);
    ASSERT_EQ(pixel(10, 500), BACKGROUND);

    KsG::addPostProcess(pass("invert"));
    headless().frames(1);
    EXPECT_TRUE(near(pixel(10, 10), inverted(SQUARE)));
    EXPECT_TRUE(near(pixel(99, 49), inverted(SQUARE)));
    EXPECT_TRUE(near(pixel(100, 50), inverted(BACKGROUND)));
    EXPECT_TRUE(near(pixel(10, 500), inverted(BACKGROUND)));
    EXPECT_TRUE(near(pixel(679, 511), inverted(BACKGROUND)));
}

TEST_F(PostProcessTest, PausedGameStillShowsTheProcessedPicture) {
    KS_REQUIRE_GL();
    KsG::addPostProcess(pass("invert"));
    headless().frames(2);
    // Paused, the game draws nothing and captures nothing: the passes process the picture
    // they last received, and the raw picture must not show through.
    KsG::vcr->pause();
    headless().frames(2);
    EXPECT_TRUE(near(pixel(10, 10), inverted(SQUARE)));
    EXPECT_TRUE(near(pixel(10, 500), inverted(BACKGROUND)));
}

TEST_F(PostProcessTest, PassIsMadeByNameWithTheSharedVertexShader) {
    KS_REQUIRE_GL();
    const platform::ClassInfo* info =
        platform::ClassInfo::resolve("kestrel.effects.postprocess.PostProcess");
    ASSERT_NE(info, nullptr);
    auto made = info->createInstance({platform::Dynamic("post:invert")}).as<PostProcess>();
    ASSERT_TRUE(made);
    EXPECT_NE(GL::getProgramParameter(made->shader->program, GL::LINK_STATUS), 0);
    EXPECT_NE(made->vertexSlot, -1);
    EXPECT_NE(made->texCoordSlot, -1);
    EXPECT_NE(made->imageUniform, -1);
    EXPECT_EQ(made->timeUniform, -1);  // the inverting shader does not use it
    EXPECT_EQ(made->screenWidth, 680);
    EXPECT_EQ(platform::Reflect::field(platform::Dynamic(info), "vertexShader").stringRef().size(),
              202u);
}

TEST_F(PostProcessTest, ChainedPassesComposeInListOrderAndRemovalRechains) {
    KS_REQUIRE_GL();
    auto invert = KsG::addPostProcess(pass("invert"));
    auto halve = KsG::addPostProcess(pass("halve"));
    EXPECT_EQ(invert->renderTo, halve->framebuffer);
    EXPECT_FALSE(halve->renderTo);
    headless().frames(3);
    // Inverted first, then halved: (255 - c) / 2.
    EXPECT_TRUE(near(pixel(10, 10), channels(0, 127, 127)));
    EXPECT_TRUE(near(pixel(10, 500), channels(0xDF / 2, 0xBF / 2, 0x9F / 2)));
    EXPECT_GT(invert->time, 0);
    EXPECT_EQ(halve->time, 0);  // only the first pass is advanced

    KsG::removePostProcess(platform::make<PostProcess>("post:invert"));  // not in the chain
    EXPECT_EQ(headless().game().postProcesses.size(), 2u);

    // The halving pass is now first and last: it receives the picture and draws to the screen.
    KsG::removePostProcess(invert);
    EXPECT_FALSE(invert->renderTo);
    EXPECT_FALSE(halve->renderTo);
    EXPECT_EQ(headless().game().postProcessLayer->get_numChildren(), 1);
    headless().frames(1);
    EXPECT_TRUE(near(pixel(10, 10), channels(127, 0, 0)));
    EXPECT_TRUE(near(pixel(10, 500), channels(0x10, 0x20, 0x30)));
}

TEST_F(PostProcessTest, TimeAndCustomUniformsReachTheShader) {
    KS_REQUIRE_GL();
    auto clock = KsG::addPostProcess(pass("clock"));
    clock->setUniform("uLevel", 0.25);
    clock->setUniform("uShift", 0.5);
    headless().frames(20);
    ASSERT_GT(clock->time, 0.1);
    const double fraction = clock->time - static_cast<int>(clock->time);
    EXPECT_TRUE(near(pixel(300, 300), channels(byteOf(fraction), byteOf(0.25), byteOf(0.5))));

    // A known name changes only the value: its location is looked up once.
    const int levelLocation = clock->uniforms.at("uLevel").id;
    clock->setUniform("uLevel", 1.0);
    EXPECT_EQ(clock->uniforms.at("uLevel").id, levelLocation);
    EXPECT_EQ(clock->uniforms.size(), 2u);
    headless().frames(1);
    EXPECT_EQ((pixel(300, 300) >> 8) & 0xFF, 255u);

    try {
        clock->setUniform("uMissing", 1.0);
        FAIL() << "an unknown uniform must throw";
    } catch (const platform::Error& error) {
        EXPECT_STREQ(error.what(), "Uniform with name \"uMissing\" could not be found.");
    }
    EXPECT_EQ(clock->uniforms.size(), 2u);
}

TEST_F(PostProcessTest, ResizeRebuildsTheTargetsAtTheNewSize) {
    KS_REQUIRE_GL();
    auto sized = KsG::addPostProcess(pass("sized"));
    headless().frames(1);
    EXPECT_TRUE(
        near(pixel(300, 300), channels(0xFF - 0x20, byteOf(680 / 2048.0), byteOf(512 / 2048.0))));
    const auto oldTexture = sized->texture;

    testsupport::TraceCapture trace;  // a shader without uTime draws without complaint
    headless().backend().resizeWindow(800, 600);
    headless().frames(1);
    EXPECT_EQ(sized->screenWidth, 800);
    EXPECT_EQ(sized->screenHeight, 600);
    EXPECT_EQ(oldTexture->name(), 0u);  // deleted by the rebuild
    EXPECT_NE(sized->texture, oldTexture);
    EXPECT_EQ(sized->timeUniform, -1);
    // The far corner lies outside the old size: it is drawn only by a rebuilt pass.
    // (The game keeps its 680 x 512 size: beyond it the stage is black, red 0 inverted.)
    EXPECT_TRUE(near(pixel(799, 599), channels(0xFF, byteOf(800 / 2048.0), byteOf(600 / 2048.0))));
    EXPECT_TRUE(
        near(pixel(300, 300), channels(0xFF - 0x20, byteOf(800 / 2048.0), byteOf(600 / 2048.0))));
    EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
}

TEST_F(PostProcessTest, ShaderFailuresTraceAndTheGameKeepsRunning) {
    KS_REQUIRE_GL();
    struct Case {
        std::string shader;
        std::vector<std::string> fixedLines;  // after the first line (the GL log)
    };
    const std::vector<Case> cases = {
        {"broken", {}},
        {"missing", {}},  // no such asset: an empty text, which does not compile
        {"unlinked", {"VALIDATE_STATUS: 0", "ERROR: 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        Ref<PostProcess> failing;
        {
            testsupport::TraceCapture trace;
            failing = pass(c.shader);
            const auto texts = trace.texts();
            ASSERT_EQ(texts.size(), 1 + c.fixedLines.size());
            EXPECT_EQ(trace.lines[0].rfind("Shader.cpp:", 0), 0u) << trace.lines[0];
            EXPECT_FALSE(texts[0].empty());
            EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), c.fixedLines);
        }
        EXPECT_EQ(GL::getProgramParameter(failing->shader->program, GL::LINK_STATUS), 0);
        KsG::addPostProcess(failing);
        headless().frames(2);
        EXPECT_EQ(headless().stage().frame()->get_width(), 680);
        KsG::removePostProcess(failing);
    }
}

TEST_F(PostProcessTest, OverlayAboveThePassesIsNotProcessed) {
    KS_REQUIRE_GL();
    KsG::addPostProcess(pass("white"));
    // Above the post-process layer, as the debugger overlay and the sound tray lie: a half
    // transparent black bar along the top.
    auto overlay = platform::make<platform::Shape>();
    overlay->get_graphics()->beginFill(0x000000, 0.5);
    overlay->get_graphics()->drawRect(0, 0, 680, 20);
    headless().game().addChild(overlay);
    headless().frames(2);
    // The bar lies over the white result: grey, not white and not the bar over the game.
    const std::uint32_t bar = pixel(200, 10);
    EXPECT_EQ(bar, channels(bar & 0xFF, bar & 0xFF, bar & 0xFF)) << hex(bar);
    EXPECT_NEAR(static_cast<int>(bar & 0xFF), 0x80, 4) << hex(bar);
    EXPECT_EQ(pixel(200, 300), 0xFFFFFFFFu);
}

TEST_F(PostProcessTest, WithoutGLPassesAreInertAndThePictureShowsUnprocessed) {
    testsupport::TraceCapture trace;
    platform::GLContext::setEnabled(false);
    auto inert = KsG::addPostProcess(pass("invert"));
    inert->setUniform("uLevel", 0.5);
    inert->setUniform("uLevel", 0.75);
    headless().frames(3);
    const std::uint32_t square = pixel(10, 10);
    const std::uint32_t background = pixel(10, 500);
    const auto lines = trace.lines;
    platform::GLContext::setEnabled(true);

    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(inert->uniforms.at("uLevel").value, 0.75);
    EXPECT_FALSE(inert->framebuffer);
    EXPECT_EQ(inert->screenWidth, 680);
    EXPECT_GT(inert->time, 0);
    EXPECT_EQ(square, SQUARE);
    EXPECT_EQ(background, BACKGROUND);
}

}  // namespace

namespace {

class EmptyStagePostProcessTest : public testsupport::HeadlessGameTest {};

TEST_F(EmptyStagePostProcessTest, IncompleteFramebufferIsTracedAndThePassStaysInUse) {
    KS_REQUIRE_GL();
    platform::Assets::registerLibrary("post", platform::make<ShaderLibrary>());
    testsupport::HeadlessGame::Options options;
    options.stageWidth = 0;
    options.stageHeight = 0;
    start(nullptr, options);
    testsupport::TraceCapture trace;
    KsG::addPostProcess(platform::make<PostProcess>("post:invert"));
    EXPECT_EQ(trace.texts(), std::vector<std::string>{"FRAMEBUFFER_INCOMPLETE_ATTACHMENT"});
    EXPECT_EQ(trace.lines[0].rfind("PostProcess.cpp:", 0), 0u) << trace.lines[0];

    // The pass stays in use; clearing its incomplete framebuffer fails, and the render
    // reports that failure.
    trace.lines.clear();
    headless().frames(2);
    EXPECT_EQ(headless().game().postProcesses.size(), 1u);
    ASSERT_FALSE(trace.lines.empty());
    for (const std::string& text : trace.texts())
        EXPECT_EQ(text, "INVALID_FRAMEBUFFER_OPERATION!!");
}

}  // namespace
