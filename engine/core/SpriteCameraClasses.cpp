/*
 * Runs the registration of the sprite, its default graphic, the camera, the camera front end and
 * the bitmap front end, in that order.
 */
#include "engine/core/SpriteCameraClasses.h"

#include "engine/core/GraphicDefault.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsSprite.h"
#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/frontEnds/CameraFrontEnd.h"

namespace kestrel {

void registerSpriteCameraClasses() {
    KsSprite::registerClass();
    GraphicDefault::registerClass();
    KsCamera::registerClass();
    CameraFrontEnd::registerClass();
    BitmapFrontEnd::registerClass();
}

}  // namespace kestrel
