/*
 * Declares generic bounds on where a range starts and ends: two KsBounds objects built by the
 * constructor and rewritten in place by set(), with missing limits derived from given ones.
 * Registration exposes set() through a lambda so scripted callers can leave trailing or null
 * arguments out.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/math/helpers/KsBounds.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// Bounds for a start value and bounds for an end value. Missing bounds follow the given ones;
// note that the constructor and set() fill a missing end maximum differently when only the end
// minimum is given (the constructor takes start.max, set() takes end.min).
template <typename T>
class KsRangeBounds : public platform::Object {
public:
    using Optional = std::optional<T>;

    platform::Ref<KsBounds<T>> start;
    platform::Ref<KsBounds<T>> end;
    bool active = false;

    explicit KsRangeBounds(T startMin = T{}, Optional startMax = std::nullopt,
                           Optional endMin = std::nullopt, Optional endMax = std::nullopt) {
        // With KsRangeBounds<int>(1, 4, 2), start becomes (1, 4) and end becomes (2, 4), because
        // end max falls back to start->max.
        start = platform::make<KsBounds<T>>(startMin, startMax ? *startMax : startMin);
        end =
            platform::make<KsBounds<T>>(endMin ? *endMin : startMin, endMax ? *endMax : start->max);
    }

    virtual KsRangeBounds& set(T startMin, Optional startMax = std::nullopt,
                               Optional endMin = std::nullopt, Optional endMax = std::nullopt) {
        // Each line reads a field the line above just wrote, so the order must stay. set(1, 4, 2)
        // gives start (1, 4) and end (2, 2).
        start->min = startMin;
        start->max = startMax ? *startMax : start->min;
        end->min = endMin ? *endMin : start->min;
        end->max = endMax ? *endMax : (endMin ? end->min : start->max);
        return *this;
    }
    virtual bool equals(const platform::Ref<KsRangeBounds>& other) const {
        // Compares the four limits with T's ==, not through the KsBounds objects' equals.
        return start->min == other->start->min && start->max == other->start->max &&
               end->min == other->end->min && end->max == other->end->max;
    }
    // Makes this copy known by name, e.g. "kestrel.util.helpers.KsRangeBounds_Float".
    static void registerClass(const std::string& dottedName) {
        platform::ClassInfo::define<KsRangeBounds>(dottedName)
            .field("start", &KsRangeBounds::start)
            .field("end", &KsRangeBounds::end)
            .field("active", &KsRangeBounds::active)
            .method("set",
                    [](KsRangeBounds& self, const std::vector<platform::Dynamic>& a) {
                        // Missing or null arguments become nullopt and the others convert to T, so
                        // set()'s fallbacks apply to them.
                        auto at = [&a](std::size_t i) -> Optional {
                            if (i >= a.size() || a[i].isNull()) return std::nullopt;
                            return platform::Convert<T>::from(a[i]);
                        };
                        // A missing first argument becomes T{}, e.g. 0 for numbers.
                        self.set(at(0).value_or(T{}), at(1), at(2), at(3));
                        // Returns the object itself so scripted calls can chain.
                        return platform::Dynamic(platform::Ref<KsRangeBounds>(&self));
                    })
            .method("equals", &KsRangeBounds::equals)
            .method("toString", &KsRangeBounds::toString);
    }

    std::string toString() const override {
        return KsStringUtil::getDebugString({LabelValuePair::weak("start.min", start->min),
                                             LabelValuePair::weak("start.max", start->max),
                                             LabelValuePair::weak("end.min", end->min),
                                             LabelValuePair::weak("end.max", end->max)});
    }
};

}  // namespace kestrel
