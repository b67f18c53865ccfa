#include "engine/core/SpriteCameraClasses.h"

#include "engine/core/BitmapFrontEnd.h"
#include "engine/core/CameraFrontEnd.h"
#include "engine/core/GraphicDefault.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsSprite.h"

namespace kestrel {

void registerSpriteCameraClasses() {
    KsSprite::registerClass();
    GraphicDefault::registerClass();
    KsCamera::registerClass();
    CameraFrontEnd::registerClass();
    BitmapFrontEnd::registerClass();
}

}  // namespace kestrel
