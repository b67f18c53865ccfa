#pragma once

#include <optional>
#include <vector>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
class Point;
class Rectangle;
}  // namespace platform

namespace kestrel {

class KsPoint;
class KsRect;

// Static functions over platform bitmaps: channel-wise blending, pixel comparison, memory
// estimate, exact colour replacement, spacing a grid of frames apart, and pre-rendering a
// picture in a number of rotations laid out in a grid.
class KsBitmapDataUtil : public platform::Object {
public:
    KsBitmapDataUtil() = delete;

    // Makes the functions reachable by name ("kestrel.util.KsBitmapDataUtil").
    static void registerClass();

    // Blends sourceRect of the source into the destination at destPoint, each channel with its
    // own multiplier out of 256 (256 = all source). The rectangle and point are adjusted in place.
    static void merge(platform::BitmapData& sourceBitmapData, platform::Rectangle& sourceRect,
                      platform::BitmapData& destBitmapData, platform::Point& destPoint,
                      int redMultiplier, int greenMultiplier, int blueMultiplier,
                      int alphaMultiplier);
    static int mergeColorComponent(int source, int dest, int multiplier);
    // 0 when equal, -3 for different widths, -4 for different heights, else a bitmap of the
    // differences (as a Dynamic holding an Int or the bitmap).
    static platform::Dynamic compare(const platform::Ref<platform::BitmapData>& Bitmap1,
                                     const platform::Ref<platform::BitmapData>& Bitmap2);
    static double getMemorySize(const platform::BitmapData& bitmapData);
    // With fetchPositions: the (possibly empty) list of changed positions (pooled points);
    // without: nothing when no pixel changed, an empty list when some did.
    static std::optional<std::vector<platform::Ref<KsPoint>>> replaceColor(
        platform::BitmapData& bitmapData, int color, int newColor, bool fetchPositions = false);
    // The frames of a grid copied apart with the spacing between them. Frame sizes below 1 are
    // refused (null).
    static platform::Ref<platform::BitmapData> addSpacing(
        const platform::Ref<platform::BitmapData>& bitmapData,
        const platform::Ref<KsPoint>& frameSize, const platform::Ref<KsPoint>& spacing,
        platform::Ref<KsRect> region = nullptr);
    // The brush turned through a full circle in equal steps, one cell per step, rows from the
    // top and columns from the left. A rotation count below 1 is taken as 1.
    static platform::Ref<platform::BitmapData> generateRotations(
        const platform::Ref<platform::BitmapData>& brush, int rotations = 16,
        bool antialiasing = false, bool autoBuffer = false);
};

}  // namespace kestrel
