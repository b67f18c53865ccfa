#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class Point;
class Rectangle;
}  // namespace platform

namespace kestrel {

class KsCamera;
class KsMatrix;
class KsSprite;
template <typename T>
class KsTypedGroup;
class KsBasic;

// Pixel-level tests between sprites (where both show enough opacity, not where their boxes
// meet) and of a screen point against a sprite, plus the four solid blocks around a camera.
// Pixels are those of each sprite's current frame as drawn (flip, colour and frame count; scale
// does not). Static members only (an Object only so that the registry can list them); the scratch
// objects are shared, so the checks are not re-entrant.
class KsCollision : public platform::Object {
public:
    KsCollision() = delete;

    // Makes the statics reachable by name ("kestrel.util.KsCollision"); run once by the boot.
    static void registerClass();

    // Scratch objects, made on first use and reused by every call.
    static platform::Point& pointA();
    static platform::Point& pointB();
    static platform::Point& centerA();
    static platform::Point& centerB();
    static KsMatrix& matrixA();
    static KsMatrix& matrixB();
    static KsMatrix& testMatrix();
    static platform::Rectangle& boundsA();
    static platform::Rectangle& boundsB();

    // True when some pixel of the overlap of the two frames has an alpha of at least
    // AlphaTolerance in both sprites. A null camera means KsG.camera.
    static bool pixelPerfectCheck(const platform::Ref<KsSprite>& Contact,
                                  const platform::Ref<KsSprite>& Target, int AlphaTolerance = 1,
                                  platform::Ref<KsCamera> Camera = nullptr);
    // True when the point lies on the sprite's box (edges included) and the pixel there,
    // weighted by the sprite's alpha, reaches the tolerance.
    static bool pixelPerfectPointCheck(int PointX, int PointY,
                                       const platform::Ref<KsSprite>& Target,
                                       int AlphaTolerance = 1);
    // Four solid blocks around (or just inside) the camera, in the order left, right, top,
    // bottom; optionally makes them the world bounds.
    static platform::Ref<KsTypedGroup<KsBasic>> createCameraWall(
        const platform::Ref<KsCamera>& Camera, bool PlaceOutside, int Thickness,
        bool AdjustWorldBounds = false);
};

}  // namespace kestrel
