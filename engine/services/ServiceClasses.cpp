/*
 * Registers the service classes with the runtime by name in one call, so each can later be found
 * through its registered name. The calls run in a fixed order in which the base classes appear
 * before the classes built on them.
 */
#include "engine/services/ServiceClasses.h"

#include "engine/services/KsEase.h"
#include "engine/services/KsTween.h"
#include "engine/services/KsTweenManager.h"
#include "engine/services/motion/CircularMotion.h"
#include "engine/services/motion/CubicMotion.h"
#include "engine/services/motion/LinearMotion.h"
#include "engine/services/motion/LinearPath.h"
#include "engine/services/motion/Motion.h"
#include "engine/services/motion/QuadMotion.h"
#include "engine/services/motion/QuadPath.h"
#include "engine/services/tweens/AngleTween.h"
#include "engine/services/tweens/ColorTween.h"
#include "engine/services/tweens/NumTween.h"
#include "engine/services/tweens/VarTween.h"
#include "engine/services/util/KsPath.h"
#include "engine/services/util/KsPathManager.h"
#include "engine/services/util/KsSave.h"
#include "engine/services/util/KsTimer.h"
#include "engine/services/util/KsTimerManager.h"

namespace kestrel {

// KsTimer comes before KsTimerManager, KsTween before the tween kinds and managers, and Motion
// before the motion kinds; the path classes come last.
void registerServiceClasses() {
    KsSave::registerClass();
    KsTimer::registerClass();
    KsTimerManager::registerClass();
    KsEase::registerClass();
    KsTween::registerClass();
    KsTweenManager::registerClass();
    VarTween::registerClass();
    NumTween::registerClass();
    ColorTween::registerClass();
    AngleTween::registerClass();
    Motion::registerClass();
    LinearMotion::registerClass();
    QuadMotion::registerClass();
    CubicMotion::registerClass();
    CircularMotion::registerClass();
    LinearPath::registerClass();
    QuadPath::registerClass();
    KsPath::registerClass();
    KsPathManager::registerClass();
}

}  // namespace kestrel
