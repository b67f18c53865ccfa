/*
 * Draws a background as one pixel stretched to fill each camera's view. After construction it
 * makes a one-pixel graphic and sets a zero scroll factor. draw skips the usual sprite drawing: it
 * pushes one quad per visible, existing camera straight onto that camera's draw stack. The colour
 * comes from the sprite's color, and the opacity is the sprite's alpha times the camera's.
 */
#include "engine/core/system/KsBGSprite.h"

#include "engine/core/frontEnds/BitmapFrontEnd.h"
#include "engine/core/KsCamera.h"
#include "engine/core/KsG.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

KsBGSprite::KsBGSprite() : KsSprite(0, 0) {}

void KsBGSprite::afterConstruct() {
    KsSprite::afterConstruct();
    // The unique flag and a key from getUniqueKey give this instance its own one-pixel graphic.
    makeGraphic(1, 1, 0x00000000, true, KsG::bitmap->getUniqueKey(std::string("bg_graphic_")));
    // A zero scroll factor keeps the background fixed to the camera as it scrolls.
    scrollFactor->set(0, 0);
}

void KsBGSprite::draw() {
    KsCameraListRef cameraList = get_cameras();
    if (!cameraList || !frame || graphicDropped()) return;
    for (std::size_t i = 0; i < cameraList->size(); ++i) {
        const platform::Ref<KsCamera>& camera = (*cameraList)[i];
        if (!camera || !camera->visible || !camera->exists) continue;

        KsDrawStackItem& item = camera->getDrawStackItem(graphic.get(), isColored, _blendInt);
        // The single pixel, scaled to the camera's whole view, whatever the scroll.
        const double w = camera->width * camera->totalScaleX;
        const double h = camera->height * camera->totalScaleY;
        // Each camera gets w/2 and h/2, the frame's tile id, then w, 0, 0, h, which stretch the
        // pixel to w by h. Example: a 320x240 camera with total scale 2 gives a 640x480 quad, and
        // 320, 240 are pushed first.
        item.push(w / 2);
        item.push(h / 2);
        item.push(frame->tileID);
        item.push(w);
        item.push(0);
        item.push(0);
        item.push(h);
        // The colour channels are pushed only for a coloured sprite, each as 0 to 1: 0xFF8000
        // gives 1, about 0.502, and 0.
        if (isColored) {
            item.push(((color >> 16) & 0xFF) / 255.0);
            item.push(((color >> 8) & 0xFF) / 255.0);
            item.push((color & 0xFF) / 255.0);
        }
        item.push(camera->alpha * alpha);
        // Counted once for each camera drawn to.
        ++KsBasic::visibleCount;
    }
}

void KsBGSprite::registerClass() {
    platform::ClassInfo::define<KsBGSprite>("kestrel.system.KsBGSprite").parent<KsSprite>();
}

}  // namespace kestrel
