/*
 * Registers every math class with the runtime by name, in one call made at boot. KsPoint goes
 * first, and its registration also registers the pool type for points. KsCallbackPoint, which
 * names KsPoint as its parent, comes right after it.
 */
#include "engine/math/KsMathRegistration.h"

#include "engine/math/KsAngle.h"
#include "engine/math/KsArrayUtil.h"
#include "engine/math/KsCallbackPoint.h"
#include "engine/math/KsMath.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/KsPointRangeBounds.h"
#include "engine/math/KsRandom.h"
#include "engine/math/KsRect.h"
#include "engine/math/KsSignal0.h"
#include "engine/math/KsSort.h"
#include "engine/math/KsStringUtil.h"
#include "engine/math/KsVector.h"
#include "engine/math/KsVelocity.h"
#include "engine/math/LabelValuePair.h"

namespace kestrel {

// Each call defines one class by name; KsMath, KsStringUtil and the other utility classes register
// static members only.
void KsMathRegistration::registerClasses() {
    KsPoint::registerClass();
    KsCallbackPoint::registerClass();
    KsVector::registerClass();
    KsRect::registerClass();
    KsMatrix::registerClass();
    KsRandom::registerClass();
    LabelValuePair::registerClass();
    KsPointRangeBounds::registerClass();
    KsMath::registerClass();
    KsAngle::registerClass();
    KsVelocity::registerClass();
    KsStringUtil::registerClass();
    KsSort::registerClass();
    KsArrayUtil::registerClass();
    KsSignal0::registerClass();
}

}  // namespace kestrel
