/*
 * Builds one batch of tile records. setDrawData and push append at `position` into `drawData`,
 * reset readies the item for reuse, and dispose releases its graphic, storage and link.
 */
#include "engine/graphics/tile/KsDrawStackItem.h"

#include "engine/graphics/KsGraphic.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

KsDrawStackItem::KsDrawStackItem() = default;
KsDrawStackItem::~KsDrawStackItem() = default;

void KsDrawStackItem::reset() {
    // reset keeps drawData's storage, `next`, `colored` and `blending`; rewinding `position` to 0
    // lets the next records overwrite the old ones.
    graphics.reset();
    initialized = false;
    antialiasing = false;
    position = 0;
}

void KsDrawStackItem::dispose() {
    graphics.reset();
    drawData.clear();
    drawData.shrink_to_fit();
    next.reset();
}

void KsDrawStackItem::setDrawData(const Ref<KsPoint>& coordinate, int ID,
                                  const Ref<KsMatrix>& matrix, bool isColored, int color,
                                  double alpha) {
    // One size check per record; the storage only grows, so steady frames never allocate.
    const int length = isColored ? COLORED_RECORD_LENGTH : RECORD_LENGTH;
    // The record length is chosen per call, so all records of one item must use the length that
    // the item's `colored` describes.
    if (position + length > static_cast<int>(drawData.size())) drawData.resize(position + length);
    double* record = drawData.data() + position;
    record[0] = coordinate->x;
    record[1] = coordinate->y;
    record[2] = ID;
    record[3] = matrix->a;
    record[4] = matrix->b;
    record[5] = matrix->c;
    record[6] = matrix->d;
    if (isColored) {
        // Each channel of 0xRRGGBB is scaled to 0..1: 0xFF8000 gives 1.0, about 0.502 and 0, and
        // the default color -1 gives 1.0 for all three.
        record[7] = ((color >> 16) & 0xFF) / 255.0;
        record[8] = ((color >> 8) & 0xFF) / 255.0;
        record[9] = (color & 0xFF) / 255.0;
    }
    // Alpha always ends the record: slot 7 for plain records, slot 10 for colored ones.
    record[length - 1] = alpha;
    position += length;
    // The coordinate is released only after its x and y are copied.
    coordinate->putWeak();
}

void KsDrawStackItem::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<KsDrawStackItem>("kestrel.graphics.tile.KsDrawStackItem")
        .field("graphics", &KsDrawStackItem::graphics)
        .field("drawData", &KsDrawStackItem::drawData)
        .field("position", &KsDrawStackItem::position)
        .field("next", &KsDrawStackItem::next)
        .field("colored", &KsDrawStackItem::colored)
        .field("blending", &KsDrawStackItem::blending)
        .field("initialized", &KsDrawStackItem::initialized)
        .field("antialiasing", &KsDrawStackItem::antialiasing)
        .method("reset", &KsDrawStackItem::reset)
        .method("dispose", &KsDrawStackItem::dispose)
        .method("setDrawData", &KsDrawStackItem::setDrawData,
                {Dynamic(false), Dynamic(-1), Dynamic(1.0)});
}

}  // namespace kestrel
