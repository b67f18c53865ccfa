#pragma once

#include <cstdint>

namespace platform {

// The stage's GL target: what "the screen" (a null framebuffer) means to the GL binding.
//
// A surfaceless context has no default framebuffer, so the screen is a framebuffer of our
// own with an RGBA colour texture at the stage's size. The stage hands its software picture
// across with upload() and takes the result back with readBack().
//
// Pixels cross as the stage keeps them: 32-bit ARGB, rows from the top. GL counts rows from
// the bottom, so both directions flip the rows: a shader sees the picture upright, with
// texture coordinate (0, 0) at the bottom-left corner.
class GLScreen {
public:
    // The screen's framebuffer name, made on first use (1x1 until resized).
    static unsigned framebuffer();
    // Gives the screen's colour texture this size (when it differs).
    static void resize(int width, int height);
    static int width();
    static int height();

    // Writes the picture into the colour texture of the framebuffer bound now (a pass's
    // texture after its capture, else the screen), into its top-left part when the sizes
    // differ. A framebuffer without a known colour texture takes nothing.
    static void upload(const std::uint32_t* argb, int width, int height);
    // Reads the screen into the picture (opaque), the overlapping part when the sizes differ.
    static void readBack(std::uint32_t* argb, int width, int height);
};

}  // namespace platform
