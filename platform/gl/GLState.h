#pragma once

#include <array>
#include <unordered_map>

namespace platform {

// What the binding remembers of the context's state, for the stage's frame path: which
// framebuffer is bound, which texture each unit holds, the size and format of every texture
// and the colour texture of every framebuffer. GL itself stays the authority; this is only
// read to hand the software picture to GL and to put the bindings back afterwards.
class GLState {
public:
    struct TextureInfo {
        int width = 0;
        int height = 0;
        int format = 0;
    };

    static GLState& get();

    // Names as bound in GL (the screen target's own name when "the screen" is bound).
    unsigned boundFramebuffer = 0;
    int activeUnit = 0;
    std::array<unsigned, 32> boundTexture{};
    int unpackAlignment = 4;
    std::unordered_map<unsigned, TextureInfo> textures;
    std::unordered_map<unsigned, unsigned> colorTextures;  // framebuffer -> its colour texture

    unsigned boundTextureOfActiveUnit() const;
    void forgetTexture(unsigned name);
    void forgetFramebuffer(unsigned name);
};

}  // namespace platform
