#include "engine/graphics/GraphicsFrameClasses.h"

#include "engine/extras/KsBarFillDirection.h"
#include "engine/graphics/KsBarFrames.h"
#include "engine/graphics/KsBitmapDataPool.h"
#include "engine/graphics/KsBitmapDataPoolNode.h"
#include "engine/graphics/KsClippedFrames.h"
#include "engine/graphics/KsDrawStackItem.h"
#include "engine/graphics/KsEmptyFrame.h"
#include "engine/graphics/KsFrame.h"
#include "engine/graphics/KsFrameAngle.h"
#include "engine/graphics/KsFrameCollectionType.h"
#include "engine/graphics/KsFrameType.h"
#include "engine/graphics/KsFramesCollection.h"
#include "engine/graphics/KsGraphic.h"
#include "engine/graphics/KsImageFrame.h"
#include "engine/graphics/KsRotatedFrame.h"
#include "engine/graphics/KsTileFrames.h"
#include "engine/graphics/KsTilesheet.h"

namespace kestrel {

void registerGraphicsFrameClasses() {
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
