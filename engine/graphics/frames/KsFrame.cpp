/*
 * Paints and caches the pictures of one frame. `paintOnBitmap` copies the stored rectangle of the
 * graphic's bitmap to `offset` inside a transparent bitmap of the source size. `getBitmap` caches
 * that result, and each mirror getter draws the cached picture through the shared matrix after
 * flipping and shifting it. `destroyBitmaps` disposes every cached bitmap so that later calls
 * repaint. `destroy` also returns the frame's points with put and drops the graphic back
 * reference.
 */
#include "engine/graphics/frames/KsFrame.h"

#include <cmath>

#include "engine/graphics/KsGraphic.h"
#include "platform/runtime/Convert.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::BitmapData;
using platform::Ref;

// The three points come from `KsPoint::get` and are handed back with put in `destroy`.
KsFrame::KsFrame(KsGraphic* parent)
    : parent(parent),
      sourceSize(KsPoint::get(0, 0)),
      offset(KsPoint::get(0, 0)),
      center(KsPoint::get(0, 0)) {}

KsFrame::~KsFrame() = default;

// The base frame needs no turning, so it returns the matrix unchanged.
Ref<KsMatrix> KsFrame::prepareFrameMatrix(const Ref<KsMatrix>& mat) { return mat; }

Ref<BitmapData> KsFrame::newPictureBitmap() const {
    // The size is converted to whole pixels with `toInt`. The bitmap is transparent and starts as
    // all zeros.
    return platform::make<BitmapData>(platform::toInt(sourceSize->x),
                                      platform::toInt(sourceSize->y), true, 0);
}

bool KsFrame::fitsPicture(const BitmapData& bmd) const {
    return bmd.get_width() == sourceSize->x && bmd.get_height() == sourceSize->y;
}

Ref<BitmapData> KsFrame::paintOnBitmap(Ref<BitmapData> bmd) {
    // A frame without a stored rectangle has nothing to copy. A bitmap that fits is returned as it
    // is, without clearing.
    if (!frame) return bmd && fitsPicture(*bmd) ? bmd : newPictureBitmap();
    if (bmd && fitsPicture(*bmd)) {
        // A picture larger than the stored pixels would keep stale pixels around them.
        if (bmd->get_width() > frame->width || bmd->get_height() > frame->height) {
            bmd->fillRect(bmd->get_rect(), 0);
        }
    } else {
        // A bitmap of the wrong size is disposed here, so the caller must not use it again.
        if (bmd) bmd->dispose();
        bmd = newPictureBitmap();
    }
    // Without a graphic or a graphic bitmap, the result stays blank.
    if (parent && parent->bitmap) {
        // The shared rectangle and point are refilled on each call and must not be kept.
        const Ref<platform::Rectangle>& rect = KsRect::rect();
        const Ref<platform::Point>& point = KsPoint::point();
        rect->setTo(frame->x, frame->y, frame->width, frame->height);
        point->setTo(offset->x, offset->y);
        // Example: stored rectangle (40,0,20,30) with offset (5,2) fills pixels (5,2) to (25,32)
        // of the picture.
        bmd->copyPixels(*parent->bitmap, *rect, *point);
    }
    return bmd;
}

Ref<BitmapData> KsFrame::getBitmap() {
    // Painted once. Later changes to the graphic's bitmap show only after `destroyBitmaps`.
    if (!_bitmapData) _bitmapData = paintOnBitmap();
    return _bitmapData;
}

Ref<BitmapData> KsFrame::mirrored(double scaleX, double scaleY, double tx, double ty) {
    Ref<BitmapData> picture = getBitmap();
    const Ref<KsMatrix>& matrix = KsMatrix::matrix();
    // The matrix is shared, so it is reset before use.
    matrix->identity();
    matrix->scale(scaleX, scaleY);
    // Scaling comes before translating. For a horizontal mirror of width 32, x maps to -x + 32, so
    // column 0 lands in column 31.
    matrix->translate(tx, ty);
    Ref<BitmapData> result = newPictureBitmap();
    result->draw(*picture, matrix.get());
    return result;
}

Ref<BitmapData> KsFrame::getHReversedBitmap() {
    if (!_hReversedBitmapData) {
        _hReversedBitmapData = mirrored(-1, 1, platform::toInt(sourceSize->x), 0);
    }
    return _hReversedBitmapData;
}

Ref<BitmapData> KsFrame::getVReversedBitmap() {
    if (!_vReversedBitmapData) {
        _vReversedBitmapData = mirrored(1, -1, 0, platform::toInt(sourceSize->y));
    }
    return _vReversedBitmapData;
}

Ref<BitmapData> KsFrame::getHVReversedBitmap() {
    if (!_hvReversedBitmapData) {
        _hvReversedBitmapData =
            mirrored(-1, -1, platform::toInt(sourceSize->x), platform::toInt(sourceSize->y));
    }
    return _hvReversedBitmapData;
}

void KsFrame::destroyBitmaps() {
    // Each bitmap is disposed and cleared, so the matching getter paints a new one on its next
    // call.
    for (Ref<BitmapData>* bitmap :
         {&_bitmapData, &_hReversedBitmapData, &_vReversedBitmapData, &_hvReversedBitmapData}) {
        if (*bitmap) (*bitmap)->dispose();
        bitmap->reset();
    }
}

void KsFrame::destroy() {
    // The flag is set first, so `isDestroyed` reports true even while the teardown is still in
    // progress.
    _destroyed = true;
    name.reset();
    frame.reset();
    parent = nullptr;
    for (Ref<KsPoint>* point : {&sourceSize, &offset, &center}) {
        // Each point is handed back with put and then cleared so that the frame cannot reach it
        // again.
        if (*point) (*point)->put();
        point->reset();
    }
    destroyBitmaps();
}

std::string KsFrame::toString() const {
    // A frame without a name shows an empty value.
    platform::Dynamic shownName = name ? platform::Dynamic(*name) : platform::Dynamic();
    return KsStringUtil::getDebugString({LabelValuePair::weak("name", shownName)});
}

void KsFrame::registerClass() {
    platform::ClassInfo::define<KsFrame>("kestrel.graphics.frames.KsFrame")
        .field("name", &KsFrame::name)
        .field("frame", &KsFrame::frame)
        .field("parent", &KsFrame::parent)
        .field("tileID", &KsFrame::tileID)
        .field("angle", &KsFrame::angle)
        .field("sourceSize", &KsFrame::sourceSize)
        .field("offset", &KsFrame::offset)
        .field("center", &KsFrame::center)
        .field("type", &KsFrame::type)
        .field("_bitmapData", &KsFrame::_bitmapData)
        .field("_hReversedBitmapData", &KsFrame::_hReversedBitmapData)
        .field("_vReversedBitmapData", &KsFrame::_vReversedBitmapData)
        .field("_hvReversedBitmapData", &KsFrame::_hvReversedBitmapData)
        .method("prepareFrameMatrix", &KsFrame::prepareFrameMatrix)
        .method("paintOnBitmap", &KsFrame::paintOnBitmap, {platform::Dynamic()})
        .method("getBitmap", &KsFrame::getBitmap)
        .method("getHReversedBitmap", &KsFrame::getHReversedBitmap)
        .method("getVReversedBitmap", &KsFrame::getVReversedBitmap)
        .method("getHVReversedBitmap", &KsFrame::getHVReversedBitmap)
        .method("destroyBitmaps", &KsFrame::destroyBitmaps)
        .method("destroy", &KsFrame::destroy)
        .constructor<KsGraphic*>();
}

}  // namespace kestrel
