/*
 * Draws and transforms frames whose pixels sit in the atlas turned by a quarter turn.
 * prepareFrameMatrix adds the turn to a drawing matrix. paintOnBitmap copies the stored pixels out
 * of the parent's bitmap and draws them turned back, placed by `offset`.
 */
#include "engine/graphics/frames/KsRotatedFrame.h"

#include <numbers>

#include "engine/graphics/KsGraphic.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsRect.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/ToInt.h"

namespace kestrel {

using platform::BitmapData;
using platform::Ref;

KsRotatedFrame::KsRotatedFrame(KsGraphic* parent, int angle) : KsFrame(parent) {
    this->angle = angle;
    type = KsFrameType::ROTATED;
}

Ref<KsMatrix> KsRotatedFrame::prepareFrameMatrix(const Ref<KsMatrix>& mat) {
    // All six values are read first because setTo overwrites them. For 90 the result maps a point
    // by the old matrix and then sends (x, y) to (-y, x), so identity with tx 5 becomes (0, 1, -1,
    // 0, 0, 5); other angles leave the matrix unchanged.
    const double a = mat->a, b = mat->b, c = mat->c, d = mat->d, tx = mat->tx, ty = mat->ty;
    if (angle == KsFrameAngle::ANGLE_90) {
        mat->setTo(-b, a, -d, c, -ty, tx);
    } else if (angle == KsFrameAngle::ANGLE_NEG_90) {
        mat->setTo(b, -a, d, -c, ty, -tx);
    }
    return mat;
}

Ref<BitmapData> KsRotatedFrame::paintOnBitmap(Ref<BitmapData> bmd) {
    // The turned picture covers the stored pixels' whole area, so a reused bitmap is not cleared.
    if (!bmd || !fitsPicture(*bmd)) {
        if (bmd) bmd->dispose();
        bmd = newPictureBitmap();
    }
    if (!parent || !parent->bitmap || !frame) return bmd;

    BitmapData stored(platform::toInt(frame->width), platform::toInt(frame->height), true, 0);
    const Ref<platform::Rectangle>& rect = KsRect::rect();
    const Ref<platform::Point>& point = KsPoint::point();
    rect->setTo(frame->x, frame->y, frame->width, frame->height);
    point->setTo(0, 0);
    stored.copyPixels(*parent->bitmap, *rect, *point);

    const Ref<KsMatrix>& matrix = KsMatrix::matrix();
    matrix->identity();
    matrix->translate(-0.5 * frame->width, -0.5 * frame->height);
    matrix->rotate(angle * std::numbers::pi / 180);
    // Turning about the centre swaps width and height, so re-centring uses the swapped halves:
    // stored 40×20 spans ±10 across and ±20 down after the turn, and adding (10, 20) puts it from
    // offset to offset + (20, 40).
    matrix->translate(offset->x + 0.5 * frame->height, offset->y + 0.5 * frame->width);
    bmd->draw(stored, matrix.get());
    stored.dispose();
    return bmd;
}

void KsRotatedFrame::registerClass() {
    platform::ClassInfo::define<KsRotatedFrame>("kestrel.graphics.frames.KsRotatedFrame")
        .parent<KsFrame>()
        .constructor<KsGraphic*, int>();
}

}  // namespace kestrel
