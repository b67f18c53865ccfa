/*
 * A frame with no pixels. Its picture is a transparent bitmap of the source size, and all three
 * mirror images are that same cached bitmap.
 */
#include "engine/graphics/frames/KsEmptyFrame.h"

#include "engine/graphics/KsGraphic.h"
#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::BitmapData;
using platform::Ref;

KsEmptyFrame::KsEmptyFrame(KsGraphic* parent) : KsFrame(parent) {
    type = KsFrameType::EMPTY;
    // A tile id of -1 marks a frame that has no tile on the sheet.
    tileID = -1;
}

Ref<BitmapData> KsEmptyFrame::paintOnBitmap(Ref<BitmapData> bmd) {
    // A bitmap of exactly the picture size is reused and cleared to 0. A bitmap of any other size
    // is disposed and replaced.
    if (bmd && fitsPicture(*bmd)) {
        bmd->fillRect(bmd->get_rect(), 0);
        return bmd;
    }
    if (bmd) bmd->dispose();
    return newPictureBitmap();
}

// All three mirror getters return the one bitmap cached by `getBitmap`, so disposing one of them
// disposes all.
Ref<BitmapData> KsEmptyFrame::getHReversedBitmap() { return getBitmap(); }
Ref<BitmapData> KsEmptyFrame::getVReversedBitmap() { return getBitmap(); }
Ref<BitmapData> KsEmptyFrame::getHVReversedBitmap() { return getBitmap(); }

void KsEmptyFrame::registerClass() {
    platform::ClassInfo::define<KsEmptyFrame>("kestrel.graphics.frames.KsEmptyFrame")
        .parent<KsFrame>()
        .constructor<KsGraphic*>();
}

}  // namespace kestrel
