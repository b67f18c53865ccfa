/*
 * Holds static collision entry points: one between two sprites with an optional camera, one
 * between a point and a sprite, and one building a group for a camera; registerClass registers
 * nothing by name.
 */
#include "engine/graphics/KsCollision.h"

#include "engine/core/KsTypedGroup.h"
#include "engine/math/KsMatrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace kestrel {

void KsCollision::registerClass() {}
bool KsCollision::pixelPerfectCheck(const platform::Ref<KsSprite>&, const platform::Ref<KsSprite>&, int, platform::Ref<KsCamera>) { return false; }
bool KsCollision::pixelPerfectPointCheck(int, int, const platform::Ref<KsSprite>&, int) { return false; }
platform::Ref<KsTypedGroup<KsBasic>> KsCollision::createCameraWall(const platform::Ref<KsCamera>&, bool, int, bool) { return nullptr; }

}  // namespace kestrel
