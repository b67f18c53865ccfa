/*
 * Turns a measured window size into the size, scale and offset at which the game is shown, and
 * moves the game object to that offset. onMeasure runs four steps in a fixed order: game size,
 * then device size, then scale and offset, then game position. Each later step reads the points
 * the earlier ones wrote, so a subclass that overrides only updateGameSize still gets a matching
 * scale and centring. The shared zoom point is rewritten on every measure.
 */
#include "engine/core/scaleModes/BaseScaleMode.h"

#include <cmath>

#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

BaseScaleMode::BaseScaleMode()
    : deviceSize(KsPoint::get()),
      gameSize(KsPoint::get()),
      scale(KsPoint::get()),
      offset(KsPoint::get()) {}

// A function-local static, built on the first call and shared by every scale mode;
// updateScaleOffset overwrites it on each measure.
const platform::Ref<KsPoint>& BaseScaleMode::zoom() {
    static const platform::Ref<KsPoint> value = platform::make<KsPoint>();
    return value;
}

void BaseScaleMode::onMeasure(int width, int height) {
    // The logical game size is restored before every measure, so nothing can change it for long.
    KsG::width = gWidth;
    KsG::height = gHeight;
    updateGameSize(width, height);
    updateDeviceSize(width, height);
    updateScaleOffset();
    updateGamePosition();
}

void BaseScaleMode::updateGameSize(int width, int height) { gameSize->set(width, height); }

void BaseScaleMode::updateDeviceSize(int width, int height) { deviceSize->set(width, height); }

void BaseScaleMode::updateScaleOffset() {
    // Example: a 640x480 game shown at 1280x960 gives a scale of 2,2, and a camera zoom of 2 then
    // brings it to 1,1.
    scale->set(gameSize->x / KsG::width, gameSize->y / KsG::height);
    const platform::Ref<KsPoint>& z = zoom();
    z->set(KsCamera::defaultZoom, KsCamera::defaultZoom);
    // When a default camera exists, its own scale replaces the default zoom.
    if (KsG::camera) z->set(KsG::camera->scaleX, KsG::camera->scaleY);
    scale->set(scale->x / z->x, scale->y / z->y);
    // An odd leftover gives the larger half to the left and top.
    offset->set(platform::toInt(std::ceil((deviceSize->x - gameSize->x) * 0.5)),
                platform::toInt(std::ceil((deviceSize->y - gameSize->y) * 0.5)));
}

void BaseScaleMode::updateGamePosition() {
    // Before the game object exists, the offset is still computed but not applied.
    if (!KsG::game) return;
    KsG::game->set_x(offset->x);
    KsG::game->set_y(offset->y);
}

void BaseScaleMode::registerClass() {
    using S = BaseScaleMode;
    platform::ClassInfo::define<S>("kestrel.system.scaleModes.BaseScaleMode")
        .field("deviceSize", &S::deviceSize)
        .field("gameSize", &S::gameSize)
        .field("scale", &S::scale)
        .field("offset", &S::offset)
        .method("onMeasure", &S::onMeasure)
        .method("updateGameSize", &S::updateGameSize)
        .method("updateDeviceSize", &S::updateDeviceSize)
        .method("updateScaleOffset", &S::updateScaleOffset)
        .method("updateGamePosition", &S::updateGamePosition)
        .staticProperty("zoom", &S::zoom)
        .staticField("gWidth", &S::gWidth)
        .staticField("gHeight", &S::gHeight);
}

}  // namespace kestrel
