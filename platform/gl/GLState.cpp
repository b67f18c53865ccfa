/*
 * Keeps one record for the process and clears names from it as their GL objects go.
 */
#include "platform/gl/GLState.h"

namespace platform {

GLState& GLState::get() {
    static GLState state;
    return state;
}

// A unit outside 0..31 (negative ones cast to huge sizes) reads as 0.
unsigned GLState::boundTextureOfActiveUnit() const {
    const auto unit = static_cast<std::size_t>(activeUnit);
    return unit < boundTexture.size() ? boundTexture[unit] : 0;
}

void GLState::forgetTexture(unsigned name) {
    textures.erase(name);
    for (unsigned& bound : boundTexture)
        if (bound == name) bound = 0;
    // The framebuffer's entry stays with texture 0, which upload treats as having no colour
    // texture.
    for (auto& [framebuffer, texture] : colorTextures)
        if (texture == name) texture = 0;
}

void GLState::forgetFramebuffer(unsigned name) {
    colorTextures.erase(name);
    if (boundFramebuffer == name) boundFramebuffer = 0;
}

}  // namespace platform
