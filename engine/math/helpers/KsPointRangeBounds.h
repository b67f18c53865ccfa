/*
 * Declares bounds for a start point and an end point, each a KsBounds over pooled points. Only the
 * start minimum x is required; every other coordinate may be left out and is derived.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/math/KsPoint.h"
#include "engine/math/helpers/KsBounds.h"
#include "engine/math/util/IKsDestroyable.h"

namespace kestrel {

// Range bounds over points: four pooled points (start min / max, end min / max), given back to
// the point pool by destroy(). Missing coordinates follow the given ones.
class KsPointRangeBounds : public platform::Object, public IKsDestroyable {
public:
    using Optional = std::optional<double>;
    using PointBounds = KsBounds<platform::Ref<KsPoint>>;

    // Holds its own min and max points. set() rewrites their coordinates in place, so holders of
    // these points see the new values.
    platform::Ref<PointBounds> start;
    platform::Ref<PointBounds> end;
    bool active = false;

    explicit KsPointRangeBounds(double startMinX = 0, Optional startMinY = std::nullopt,
                                Optional startMaxX = std::nullopt,
                                Optional startMaxY = std::nullopt, Optional endMinX = std::nullopt,
                                Optional endMinY = std::nullopt, Optional endMaxX = std::nullopt,
                                Optional endMaxY = std::nullopt);

    static void registerClass();

    // Returns this object so calls can chain; it takes the same arguments and fallbacks as the
    // constructor.
    virtual KsPointRangeBounds& set(double startMinX, Optional startMinY = std::nullopt,
                                    Optional startMaxX = std::nullopt,
                                    Optional startMaxY = std::nullopt,
                                    Optional endMinX = std::nullopt,
                                    Optional endMinY = std::nullopt,
                                    Optional endMaxX = std::nullopt,
                                    Optional endMaxY = std::nullopt);
    // Compares point by point through KsPoint::equals rather than by which point objects are held.
    virtual bool equals(const platform::Ref<KsPointRangeBounds>& other) const;
    void destroy() override;
    std::string toString() const override;
};

}  // namespace kestrel
