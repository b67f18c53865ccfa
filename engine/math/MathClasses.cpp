/*
 * Registers the geometry, range and utility classes under dotted names. The generic range records
 * are registered once per value type, before the plain classes.
 */
#include "engine/math/MathClasses.h"

#include "engine/math/KsAngle.h"
#include "engine/math/helpers/KsBounds.h"
#include "engine/math/helpers/KsRange.h"
#include "engine/math/helpers/KsRangeBounds.h"
#include "engine/math/util/KsArrayUtil.h"
#include "engine/math/KsCallbackPoint.h"
#include "engine/math/KsMath.h"
#include "engine/math/KsMatrix.h"
#include "engine/math/KsPoint.h"
#include "engine/math/helpers/KsPointRangeBounds.h"
#include "engine/math/KsRandom.h"
#include "engine/math/KsRect.h"
#include "engine/math/util/KsSignal0.h"
#include "engine/math/util/KsSort.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/KsVector.h"
#include "engine/math/KsVelocity.h"
#include "engine/math/util/LabelValuePair.h"

namespace kestrel {

namespace {
// The range records exist once per value type; each copy is known under its element's name.
template <template <typename> class Record, typename T>
void registerRecord(const char* record, const char* element) {
    // The name joins the record's dotted name with the element name through
    // ClassInfo::genericName, e.g. record "KsRange" with element "Int" for KsRange<int>.
    Record<T>::registerClass(
        platform::ClassInfo::genericName(std::string("kestrel.util.helpers.") + record, element));
}
}  // namespace

void registerMathClasses() {
    registerRecord<KsBounds, double>("KsBounds", "Float");
    registerRecord<KsBounds, int>("KsBounds", "Int");
    // The point-valued bounds record is the type of KsPointRangeBounds's start and end fields.
    // KsRange and KsRangeBounds get no point copy here.
    registerRecord<KsBounds, platform::Ref<KsPoint>>("KsBounds", "kestrel.math.KsPoint");
    registerRecord<KsRange, double>("KsRange", "Float");
    registerRecord<KsRange, int>("KsRange", "Int");
    registerRecord<KsRangeBounds, double>("KsRangeBounds", "Float");
    registerRecord<KsRangeBounds, int>("KsRangeBounds", "Int");
    // The plain classes take no name argument; KsVelocity and KsPointRangeBounds, for instance,
    // fix their names inside their own registerClass.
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
