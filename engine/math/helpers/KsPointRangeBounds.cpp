/*
 * Implements point range bounds. The constructor gives start and end a pair of fresh pooled points
 * each, and set() then writes all eight coordinates into those same points, filling any missing
 * one from coordinates already written. equals compares the four points pairwise, destroy hands
 * them to KsDestroyUtil, and toString lists the eight numbers. registerClass exposes the fields
 * and builds instances from dynamic arguments.
 */
#include "engine/math/helpers/KsPointRangeBounds.h"

#include "engine/math/util/KsDestroyUtil.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

KsPointRangeBounds::KsPointRangeBounds(double startMinX, Optional startMinY, Optional startMaxX,
                                       Optional startMaxY, Optional endMinX, Optional endMinY,
                                       Optional endMaxX, Optional endMaxY) {
    // The points must exist before set() runs, because set() writes through them rather than
    // replacing them.
    start = platform::make<PointBounds>(KsPoint::get(), KsPoint::get());
    end = platform::make<PointBounds>(KsPoint::get(), KsPoint::get());
    set(startMinX, startMinY, startMaxX, startMaxY, endMinX, endMinY, endMaxX, endMaxY);
}

KsPointRangeBounds& KsPointRangeBounds::set(double startMinX, Optional startMinY,
                                            Optional startMaxX, Optional startMaxY,
                                            Optional endMinX, Optional endMinY, Optional endMaxX,
                                            Optional endMaxY) {
    KsPoint& sMin = *start->min;
    KsPoint& sMax = *start->max;
    KsPoint& eMin = *end->min;
    KsPoint& eMax = *end->max;
    // Order matters because each fallback reads a coordinate written just above, so sMin.x must
    // come first. For example, set(3, none, 5) gives start min (3,3), start max (5,3), end min
    // (3,3) and end max (5,3).
    sMin.set_x(startMinX);
    sMin.set_y(startMinY.value_or(sMin.x));
    sMax.set_x(startMaxX.value_or(sMin.x));
    sMax.set_y(startMaxY.value_or(sMin.y));
    eMin.set_x(endMinX.value_or(sMin.x));
    eMin.set_y(endMinY.value_or(sMin.y));
    // End max falls back, per axis, to end min when that axis's end min was given, and otherwise
    // to start max. For example, set(0, 0, 10, 10, 2) gives end min (2,0) and end max (2,10).
    eMax.set_x(endMaxX ? *endMaxX : (endMinX ? eMin.x : sMax.x));
    eMax.set_y(endMaxY ? *endMaxY : (endMinY ? eMin.y : sMax.y));
    return *this;
}

bool KsPointRangeBounds::equals(const platform::Ref<KsPointRangeBounds>& other) const {
    return start->min->equals(other->start->min) && start->max->equals(other->start->max) &&
           end->min->equals(other->end->min) && end->max->equals(other->end->max);
}

void KsPointRangeBounds::destroy() {
    // Each field is replaced by whatever KsDestroyUtil::put returns for the point it was handed.
    start->min = KsDestroyUtil::put(start->min);
    start->max = KsDestroyUtil::put(start->max);
    end->min = KsDestroyUtil::put(end->min);
    end->max = KsDestroyUtil::put(end->max);
}

std::string KsPointRangeBounds::toString() const {
    return KsStringUtil::getDebugString({LabelValuePair::weak("start.min.x", start->min->x),
                                         LabelValuePair::weak("start.min.y", start->min->y),
                                         LabelValuePair::weak("start.max.x", start->max->x),
                                         LabelValuePair::weak("start.max.y", start->max->y),
                                         LabelValuePair::weak("end.min.x", end->min->x),
                                         LabelValuePair::weak("end.min.y", end->min->y),
                                         LabelValuePair::weak("end.max.x", end->max->x),
                                         LabelValuePair::weak("end.max.y", end->max->y)});
}

}  // namespace kestrel

namespace kestrel {

void KsPointRangeBounds::registerClass() {
    platform::ClassInfo::define<KsPointRangeBounds>("kestrel.util.helpers.KsPointRangeBounds")
        .field("start", &KsPointRangeBounds::start)
        .field("end", &KsPointRangeBounds::end)
        .field("active", &KsPointRangeBounds::active)
        .method("equals", &KsPointRangeBounds::equals)
        .method("destroy", &KsPointRangeBounds::destroy)
        .method("toString", &KsPointRangeBounds::toString)
        .factory([](const std::vector<platform::Dynamic>& a) {
            // Missing or null arguments become nullopt so the constructor's fallbacks apply; only
            // the first argument defaults to 0.
            auto coordinate = [&a](std::size_t i) -> Optional {
                if (i >= a.size() || a[i].isNull()) return std::nullopt;
                return a[i].toFloat();
            };
            return platform::Ref<platform::Object>(platform::make<KsPointRangeBounds>(
                coordinate(0).value_or(0), coordinate(1), coordinate(2), coordinate(3),
                coordinate(4), coordinate(5), coordinate(6), coordinate(7)));
        });
}

}  // namespace kestrel
