/*
 * Records one gesture as two shared points and two tick times, and works out its length, bearing
 * and duration from them on each read rather than storing them. The start time comes from the
 * caller, while the end time is read from KsG::game when the swipe is built, so a swipe should be
 * built at the moment of release. registerClass exposes the fields, the three derived values as
 * read-only properties, and the four-argument constructor to the script runtime.
 */
#include "engine/input/KsSwipe.h"

#include <cmath>

#include "engine/core/KsG.h"
#include "engine/core/KsGame.h"
#include "engine/math/KsPoint.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

KsSwipe::KsSwipe(int ID, const platform::Ref<KsPoint>& startPosition,
                 const platform::Ref<KsPoint>& endPosition, double startTimeInTicks)
    : ID(ID),
      startPosition(startPosition),
      endPosition(endPosition),
      _startTimeInTicks(startTimeInTicks),
      _endTimeInTicks(KsG::game ? KsG::game->ticks : 0) {}

KsSwipe::~KsSwipe() = default;

double KsSwipe::get_distance() const {
    // A swipe missing either point reads as zero length. With start (0, 0) and end (3, 4), the
    // result is 5.
    if (!startPosition || !endPosition) return 0;
    const double dx = startPosition->x - endPosition->x;
    const double dy = startPosition->y - endPosition->y;
    return std::sqrt(dx * dx + dy * dy);
}

double KsSwipe::get_angle() const {
    if (!startPosition || !endPosition) return 0;
    return startPosition->angleBetween(endPosition);
}

// Divides the tick gap by 1000, so start 2000 and end 3500 give 1.5.
double KsSwipe::get_duration() const { return (_endTimeInTicks - _startTimeInTicks) / 1000; }

std::string KsSwipe::toString() const {
    return KsStringUtil::getDebugString({
        LabelValuePair::weak("ID", ID),
        LabelValuePair::weak("start", platform::Dynamic(startPosition)),
        LabelValuePair::weak("end", platform::Dynamic(endPosition)),
        LabelValuePair::weak("distance", get_distance()),
        LabelValuePair::weak("angle", get_angle()),
        LabelValuePair::weak("duration", get_duration()),
    });
}

void KsSwipe::registerClass() {
    using S = KsSwipe;
    platform::ClassInfo::define<S>("kestrel.input.KsSwipe")
        .field("ID", &S::ID)
        .field("startPosition", &S::startPosition)
        .field("endPosition", &S::endPosition)
        .field("_startTimeInTicks", &S::_startTimeInTicks)
        .field("_endTimeInTicks", &S::_endTimeInTicks)
        .property("distance", &S::get_distance)
        .property("angle", &S::get_angle)
        .property("duration", &S::get_duration)
        .constructor<int, platform::Ref<KsPoint>, platform::Ref<KsPoint>, double>();
}

}  // namespace kestrel
