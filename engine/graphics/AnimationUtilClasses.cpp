/*
 * Registers the colour, animation, atlas frame, collision and bitmap utility classes, one call
 * each, in a fixed order. The colour type is prepared first, through initClass rather than
 * registerClass, ahead of KsColor_Impl_, ColorHarmony and ColorTriad.
 */
#include "engine/graphics/AnimationUtilClasses.h"

#include "engine/graphics/animation/KsAnimation.h"
#include "engine/graphics/animation/KsAnimationController.h"
#include "engine/graphics/animation/KsBaseAnimation.h"
#include "engine/graphics/animation/KsFrameList.h"
#include "engine/graphics/animation/KsPrerotatedAnimation.h"
#include "engine/graphics/frames/KsAtlasFrames.h"
#include "engine/graphics/util/ColorHarmony.h"
#include "engine/graphics/util/ColorTriad.h"
#include "engine/graphics/util/KsBitmapDataUtil.h"
#include "engine/graphics/util/KsCollision.h"
#include "engine/graphics/util/KsColor.h"
#include "engine/graphics/util/KsColor_Impl_.h"

namespace kestrel {

void registerAnimationUtilClasses() {
    KsColor::initClass();
    KsColor_Impl_::registerClass();
    ColorHarmony::registerClass();
    ColorTriad::registerClass();
    KsFrameList::registerClass();
    KsBaseAnimation::registerClass();
    // KsAnimation's definition names KsBaseAnimation as its parent, and this order registers that
    // parent just before it.
    KsAnimation::registerClass();
    KsPrerotatedAnimation::registerClass();
    KsAnimationController::registerClass();
    KsAtlasFrames::registerClass();
    KsCollision::registerClass();
    KsBitmapDataUtil::registerClass();
}

}  // namespace kestrel
