/*
 * Stands in for the default framebuffer of a surfaceless context: one framebuffer made on first
 * use, with an RGBA texture of its own, kept in a function-local static. Each public call first
 * makes the context current and does nothing when GL is unavailable. Whatever binding a step
 * changes for its own work is put back from what GLState records. GLState is also told the
 * texture's size and the framebuffer's colour texture, which is how upload finds where to write.
 * upload and readBack turn top-down ARGB words into bottom-up RGBA bytes and back, sharing one
 * transfer buffer.
 */
#include "platform/gl/GLScreen.h"

#include <algorithm>
#include <vector>

#include <GLES2/gl2.h>

#include "platform/gl/GLContext.h"
#include "platform/gl/GLState.h"

namespace platform {

namespace {

// A framebuffer of 0 means the target has not been made yet.
struct Target {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> transfer;  // reused for uploads and read-backs
};

// Built on first call and kept for the rest of the run.
Target& target() {
    static Target screen;
    return screen;
}

// Storage for the screen's texture, leaving the active unit's binding as it was.
void allocate(Target& screen, int width, int height) {
    GLState& state = GLState::get();
    glBindTexture(GL_TEXTURE_2D, screen.texture);
    // A null data pointer gives the texture storage but no defined contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rebinds what GLState says the active unit held, so callers' texture bindings are
    // undisturbed.
    glBindTexture(GL_TEXTURE_2D, state.boundTextureOfActiveUnit());
    // Recording size and format here is what lets upload clip to the texture and choose the byte
    // layout.
    state.textures[screen.texture] = GLState::TextureInfo{width, height, GL_RGBA};
    screen.width = width;
    screen.height = height;
}

void ensureCreated(Target& screen) {
    // Already made: resize, not this, changes the size from the initial 1x1.
    if (screen.framebuffer != 0) return;
    glGenFramebuffers(1, &screen.framebuffer);
    glGenTextures(1, &screen.texture);
    allocate(screen, 1, 1);
    GLState& state = GLState::get();
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen.texture, 0);
    state.colorTextures[screen.framebuffer] = screen.texture;
    // A fresh context has nothing bound: the screen is the default, as in a windowed one.
    if (state.boundFramebuffer == 0) state.boundFramebuffer = screen.framebuffer;
    // Restores the recorded binding, which is the screen itself when nothing else had been bound.
    glBindFramebuffer(GL_FRAMEBUFFER, state.boundFramebuffer);
}

}  // namespace

unsigned GLScreen::framebuffer() {
    if (!GLContext::makeCurrent()) return 0;
    ensureCreated(target());
    return target().framebuffer;
}

void GLScreen::resize(int width, int height) {
    if (!GLContext::makeCurrent()) return;
    Target& screen = target();
    ensureCreated(screen);
    // Sizes are at least 1: resize(0, 480) gives 1x480. An unchanged size skips reallocation, so
    // the texture keeps its contents.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width != screen.width || height != screen.height) allocate(screen, width, height);
}

// These read no GL state and give 0 before the target is first made.
int GLScreen::width() { return target().width; }
int GLScreen::height() { return target().height; }

void GLScreen::upload(const std::uint32_t* argb, int width, int height) {
    if (!GLContext::makeCurrent()) return;
    const GLState& state = GLState::get();
    // The target is the colour texture of whichever framebuffer is bound now, per GLState; a
    // texture of 0 is one forgetTexture cleared.
    const auto attached = state.colorTextures.find(state.boundFramebuffer);
    if (attached == state.colorTextures.end() || attached->second == 0) return;
    const auto info = state.textures.find(attached->second);
    if (info == state.textures.end()) return;
    // Only RGBA and RGB textures take pixels; only RGBA gets the alpha byte.
    const bool rgba = info->second.format == GL_RGBA;
    if (!rgba && info->second.format != GL_RGB) return;
    // Clipping: an 800x600 picture into a 640x480 texture writes 640x480, while source rows still
    // step by 800 words.
    const int columns = std::min(width, info->second.width);
    const int rows = std::min(height, info->second.height);
    if (columns <= 0 || rows <= 0) return;

    // Picture row y lands in texture row (texture height - 1 - y): the top stays on top.
    const int channels = rgba ? 4 : 3;
    std::vector<std::uint8_t>& bytes = target().transfer;
    bytes.resize(static_cast<std::size_t>(columns) * rows * channels);
    for (int row = 0; row < rows; ++row) {
        const std::uint32_t* from = argb + static_cast<std::size_t>(row) * width;
        std::uint8_t* to =
            bytes.data() + static_cast<std::size_t>(rows - 1 - row) * columns * channels;
        for (int x = 0; x < columns; ++x, to += channels) {
            const std::uint32_t pixel = from[x];
            // A pixel 0xAARRGGBB is stored as bytes RR, GG, BB and, for RGBA, AA.
            to[0] = static_cast<std::uint8_t>(pixel >> 16);
            to[1] = static_cast<std::uint8_t>(pixel >> 8);
            to[2] = static_cast<std::uint8_t>(pixel);
            if (rgba) to[3] = static_cast<std::uint8_t>(pixel >> 24);
        }
    }
    glBindTexture(GL_TEXTURE_2D, attached->second);
    // RGB rows of columns*3 bytes need not be a multiple of 4 long; the recorded alignment is
    // restored right after.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The y offset puts the rows at the texture's top: a 480-row texture taking 300 rows gets rows
    // 180 to 479.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, info->second.height - rows, columns, rows,
                    rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, state.unpackAlignment);
    glBindTexture(GL_TEXTURE_2D, state.boundTextureOfActiveUnit());
}

// The whole screen is read, then only the overlap with the picture is copied.
void GLScreen::readBack(std::uint32_t* argb, int width, int height) {
    if (!GLContext::makeCurrent()) return;
    Target& screen = target();
    ensureCreated(screen);
    const int columns = std::min(width, screen.width);
    const int rows = std::min(height, screen.height);
    if (columns <= 0 || rows <= 0) return;
    std::vector<std::uint8_t>& bytes = screen.transfer;
    // Room for every screen pixel as 4 RGBA bytes, since glReadPixels reads the full screen.
    bytes.resize(static_cast<std::size_t>(screen.width) * screen.height * 4);
    // The screen must be bound for glReadPixels; the recorded binding comes back straight after.
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glReadPixels(0, 0, screen.width, screen.height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLState::get().boundFramebuffer);
    for (int row = 0; row < rows; ++row) {
        // Picture row 0 comes from the last buffer row, undoing GL's bottom-up order.
        const std::uint8_t* from =
            bytes.data() + static_cast<std::size_t>(screen.height - 1 - row) * screen.width * 4;
        std::uint32_t* to = argb + static_cast<std::size_t>(row) * width;
        for (int x = 0; x < columns; ++x, from += 4)
            to[x] = 0xFF000000u | (std::uint32_t{from[0]} << 16) | (std::uint32_t{from[1]} << 8) |
                    from[2];
    }
}

}  // namespace platform
