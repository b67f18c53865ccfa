/*
 * Runs the GL wrappers, GLScreen and GLContext against a real context; each test that needs one
 * calls KS_REQUIRE_GL first. OffscreenTarget binds a framebuffer backed by an RGB texture.
 * readBound reads whatever is bound in GL's bottom-up row order, so the GLScreen tests can compare
 * a picture uploaded top row first with what GL stores. The remaining tests check that handles
 * delete their GL objects when dropped or deleted. They also check that with GL disabled every
 * call is inert and a single trace line reports it.
 */
#include <cstdint>
#include <vector>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "platform/gl/GL.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLScreen.h"
#include "support/GLTestSupport.h"

namespace {

using platform::GL;
using platform::GLScreen;

// A framebuffer with an RGB colour texture of the given size, left bound.
struct OffscreenTarget {
    // Member initialisers run before the constructor body, so both objects exist by the time they
    // are bound.
    platform::Ref<platform::GLFramebuffer> framebuffer = GL::createFramebuffer();
    platform::Ref<platform::GLTexture> texture = GL::createTexture();

    OffscreenTarget(int width, int height) {
        GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
        GL::bindTexture(GL::TEXTURE_2D, texture);
        // Null data allocates the texture's storage without filling it; RGB keeps no alpha, so any
        // alpha read back comes from GL rather than from stored pixels.
        GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGB, width, height, 0, GL::RGB, GL::UNSIGNED_BYTE,
                       nullptr);
        GL::framebufferTexture2D(GL::FRAMEBUFFER, GL::COLOR_ATTACHMENT0, GL::TEXTURE_2D, texture,
                                 0);
        // Only the texture is unbound; the framebuffer stays bound so that later uploads and reads
        // go to it.
        GL::bindTexture(GL::TEXTURE_2D, nullptr);
    }
};

// The bound framebuffer's pixels as GL gives them: rows from the bottom, 0xRRGGBB each.
std::vector<std::uint32_t> readBound(int width, int height) {
    // Four bytes per pixel for the RGBA read; the size_t cast makes the product wide before it is
    // multiplied.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    GL::readPixels(0, 0, width, height, GL::RGBA, GL::UNSIGNED_BYTE, rgba.data());
    std::vector<std::uint32_t> rgb;
    // Alpha is dropped: bytes (255,128,0,255) become 0xFF8000.
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        rgb.push_back((std::uint32_t{rgba[i]} << 16) | (std::uint32_t{rgba[i + 1]} << 8) |
                      rgba[i + 2]);
    return rgb;
}

TEST(GLScreenTest, NullFramebufferIsTheStageTargetAndComplete) {
    KS_REQUIRE_GL();
    // The stage is 4x2, so readBack fills the eight pixels below.
    GLScreen::resize(4, 2);
    GL::bindFramebuffer(GL::FRAMEBUFFER, nullptr);
    EXPECT_EQ(GL::checkFramebufferStatus(GL::FRAMEBUFFER), GL::FRAMEBUFFER_COMPLETE);
    GL::clearColor(1, 0.5, 0, 1);
    GL::clear(GL::COLOR_BUFFER_BIT);

    std::vector<std::uint32_t> picture(8, 0);
    GLScreen::readBack(picture.data(), 4, 2);
    // The clear colour (1,0.5,0,1) comes back with alpha and red at 0xFF and green at 0x80.
    for (std::uint32_t pixel : picture) EXPECT_EQ(pixel, 0xFFFF8000u);
}

TEST(GLScreenTest, PicturesCrossUprightIntoTheBoundTargetAndBack) {
    KS_REQUIRE_GL();
    // Top row red, green; bottom row blue, white.
    const std::vector<std::uint32_t> picture = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

    OffscreenTarget pass(2, 2);
    // With the offscreen target bound, upload writes into its texture.
    GLScreen::upload(picture.data(), 2, 2);
    // GL counts rows from the bottom: the picture's bottom row is GL's first.
    EXPECT_EQ(readBound(2, 2),
              (std::vector<std::uint32_t>{0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00}));

    GLScreen::resize(2, 2);
    GL::bindFramebuffer(GL::FRAMEBUFFER, nullptr);
    // With the null framebuffer bound, upload goes to the stage; readBack must return rows in the
    // same order they were given, top row first.
    GLScreen::upload(picture.data(), 2, 2);
    std::vector<std::uint32_t> back(4, 0);
    GLScreen::readBack(back.data(), 2, 2);
    EXPECT_EQ(back, picture);
}

TEST(GLScreenTest, SmallerTargetTakesTheTopLeftOfThePicture) {
    KS_REQUIRE_GL();
    // 3x2 picture into a 2x1 texture: only the top-left two pixels fit.
    const std::vector<std::uint32_t> picture = {0xFF102030u, 0xFF405060u, 0xFF708090u,
                                                0xFFA0B0C0u, 0xFFD0E0F0u, 0xFF000000u};
    OffscreenTarget pass(2, 1);
    GLScreen::upload(picture.data(), 3, 2);
    EXPECT_EQ(readBound(2, 1), (std::vector<std::uint32_t>{0x102030, 0x405060}));
    // Rebinding the default target means later tests do not find this test's framebuffer bound.
    GL::bindFramebuffer(GL::FRAMEBUFFER, nullptr);
}

TEST(GLObjectTest, HandlesDeleteTheirObjectsOnceUnreferencedOrDeleted) {
    KS_REQUIRE_GL();
    auto texture = GL::createTexture();
    GL::bindTexture(GL::TEXTURE_2D, texture);
    GL::bindTexture(GL::TEXTURE_2D, nullptr);
    // The name is kept before the handle is dropped, so the test can still ask GL about the object
    // afterwards.
    const unsigned name = texture->name();
    ASSERT_NE(name, 0u);
    EXPECT_TRUE(glIsTexture(name));
    // Dropping the only reference must delete the texture, which glIsTexture then denies.
    texture = nullptr;
    EXPECT_FALSE(glIsTexture(name));

    auto buffer = GL::createBuffer();
    GL::bindBuffer(GL::ARRAY_BUFFER, buffer);
    GL::bindBuffer(GL::ARRAY_BUFFER, nullptr);
    const unsigned bufferName = buffer->name();
    // An explicit delete removes the buffer while the handle lives on with name 0.
    GL::deleteBuffer(buffer);
    EXPECT_FALSE(glIsBuffer(bufferName));
    EXPECT_EQ(buffer->name(), 0u);  // dead: dropping it deletes nothing more
}

TEST(GLContextTest, WithoutGLEveryCallIsInertAndOneLineSaysSo) {
    testsupport::TraceCapture trace;
    platform::GLContext::setEnabled(false);
    EXPECT_FALSE(GL::createTexture());
    EXPECT_FALSE(GL::createProgram());
    EXPECT_EQ(GL::getUniformLocation(nullptr, "uTime"), -1);
    EXPECT_EQ(GL::getError(), GL::NO_ERROR);
    GL::bindFramebuffer(GL::FRAMEBUFFER, nullptr);
    GL::clear(GL::COLOR_BUFFER_BIT);
    // GL is enabled again before the assertions, so that a failing ASSERT cannot leave it disabled
    // for later tests.
    platform::GLContext::setEnabled(true);

    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_NE(trace.lines[0].find("GL is unavailable"), std::string::npos) << trace.lines[0];
}

}  // namespace
