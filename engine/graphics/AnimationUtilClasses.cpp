#include "engine/graphics/AnimationUtilClasses.h"

#include "engine/graphics/ColorHarmony.h"
#include "engine/graphics/ColorTriad.h"
#include "engine/graphics/KsAnimation.h"
#include "engine/graphics/KsAnimationController.h"
#include "engine/graphics/KsAtlasFrames.h"
#include "engine/graphics/KsBaseAnimation.h"
#include "engine/graphics/KsBitmapDataUtil.h"
#include "engine/graphics/KsCollision.h"
#include "engine/graphics/KsColor.h"
#include "engine/graphics/KsColor_Impl_.h"
#include "engine/graphics/KsFrameList.h"
#include "engine/graphics/KsPrerotatedAnimation.h"

namespace kestrel {

void registerAnimationUtilClasses() {
    KsColor::initClass();
    KsColor_Impl_::registerClass();
    ColorHarmony::registerClass();
    ColorTriad::registerClass();
    KsFrameList::registerClass();
    KsBaseAnimation::registerClass();
    KsAnimation::registerClass();
    KsPrerotatedAnimation::registerClass();
    KsAnimationController::registerClass();
    KsAtlasFrames::registerClass();
    KsCollision::registerClass();
    KsBitmapDataUtil::registerClass();
}

}  // namespace kestrel
