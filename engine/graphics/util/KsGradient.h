#pragma once

#include <vector>

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
}

namespace kestrel {

class GradientFillInfo;
class KsSprite;

// Linear colour gradients through a list of ARGB colours: the fill description, new bitmaps
// and sprites filled with it, a column of its colours, and gradients stamped over part of a
// bitmap or sprite. The platform's vector drawing rasterises the gradient. With a chunk size
// above 1 the gradient is drawn at 1/chunk of the height and stretched back, so it shows
// bands `chunk` pixels tall. Rotation is in degrees: 90 runs top to bottom, 0 left to right.
class KsGradient : public platform::Object {
public:
    // Makes the functions callable by name ("kestrel.util.KsGradient").
    static void registerClass();

    static platform::Ref<GradientFillInfo> createGradientMatrix(int Width, int Height,
                                                                const std::vector<int>& Colors,
                                                                int ChunkSize = 1,
                                                                int Rotation = 90);
    // The gradient bitmap's pixels at x = 0, top to bottom.
    static std::vector<int> createGradientArray(int Width, int Height,
                                                const std::vector<int>& Colors, int ChunkSize = 1,
                                                int Rotation = 90, bool Interpolate = true);
    static platform::Ref<KsSprite> createGradientKsSprite(int Width, int Height,
                                                          const std::vector<int>& Colors,
                                                          int ChunkSize = 1, int Rotation = 90,
                                                          bool Interpolate = true);
    // A new transparent bitmap (a size of 0 counts as 1) holding the gradient.
    static platform::Ref<platform::BitmapData> createGradientBitmapData(
        int Width, int Height, const std::vector<int>& Colors, int ChunkSize = 1, int Rotation = 90,
        bool Interpolate = true);
    // Stamps a gradient (no larger than the sprite's hit box) onto the sprite at (DestX, DestY).
    static platform::Ref<KsSprite> overlayGradientOnKsSprite(const platform::Ref<KsSprite>& Dest,
                                                             int Width, int Height,
                                                             const std::vector<int>& Colors,
                                                             int DestX = 0, int DestY = 0,
                                                             int ChunkSize = 1, int Rotation = 90,
                                                             bool Interpolate = true);
    // Blends a gradient (no larger than the bitmap) over the bitmap at (DestX, DestY).
    static platform::Ref<platform::BitmapData> overlayGradientOnBitmapData(
        const platform::Ref<platform::BitmapData>& Dest, int Width, int Height,
        const std::vector<int>& Colors, int DestX = 0, int DestY = 0, int ChunkSize = 1,
        int Rotation = 90, bool Interpolate = true);
};

}  // namespace kestrel
