/*
 * Registers the frame kinds, the cached graphic, the frame and frame-collection classes, the tile
 * sheet, the draw-stack item and the bitmap pool, one call each. The three kind types come before
 * KsGraphic, whose definition includes a field holding collection kinds.
 */
#include "engine/graphics/GraphicsFrameClasses.h"

#include "engine/extras/ui/KsBarFillDirection.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/frames/KsBarFrames.h"
#include "engine/graphics/frames/KsClippedFrames.h"
#include "engine/graphics/frames/KsEmptyFrame.h"
#include "engine/graphics/frames/KsFrame.h"
#include "engine/graphics/frames/KsFrameAngle.h"
#include "engine/graphics/frames/KsFrameCollectionType.h"
#include "engine/graphics/frames/KsFrameType.h"
#include "engine/graphics/frames/KsFramesCollection.h"
#include "engine/graphics/frames/KsImageFrame.h"
#include "engine/graphics/frames/KsRotatedFrame.h"
#include "engine/graphics/frames/KsTileFrames.h"
#include "engine/graphics/tile/KsDrawStackItem.h"
#include "engine/graphics/tile/KsTilesheet.h"
#include "engine/graphics/util/KsBitmapDataPool.h"
#include "engine/graphics/util/KsBitmapDataPoolNode.h"

namespace kestrel {

void registerGraphicsFrameClasses() {
    // The bar fill directions are registered by a free function, not by a class's static
    // registerClass, and they come before everything else here.
    registerKsBarFillDirection();
    KsFrameCollectionType::registerClass();
    KsFrameType::registerClass();
    KsFrameAngle::registerClass();
    KsGraphic::registerClass();
    KsFrame::registerClass();
    KsRotatedFrame::registerClass();
    KsEmptyFrame::registerClass();
    KsFramesCollection::registerClass();
    KsImageFrame::registerClass();
    KsTileFrames::registerClass();
    KsClippedFrames::registerClass();
    KsBarFrames::registerClass();
    KsTilesheet::registerClass();
    KsDrawStackItem::registerClass();
    KsBitmapDataPoolNode::registerClass();
    KsBitmapDataPool::registerClass();
}

}  // namespace kestrel
