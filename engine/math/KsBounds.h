#pragma once

#include <optional>
#include <string>

#include "engine/math/KsStringUtil.h"
#include "engine/math/LabelValuePair.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// A minimum and a maximum of a value (numbers, colours or points). Values compare with `==`:
// numbers by value, objects by identity.
template <typename T>
class KsBounds : public platform::Object {
public:
    T min{};
    T max{};
    bool active = false;

    explicit KsBounds(T min_ = T{}, std::optional<T> max_ = std::nullopt) { set(min_, max_); }

    // `max` defaults to `min`.
    virtual KsBounds& set(T min_, std::optional<T> max_ = std::nullopt) {
        min = min_;
        max = max_ ? *max_ : min_;
        return *this;
    }
    virtual bool equals(const platform::Ref<KsBounds>& other) const {
        return min == other->min && max == other->max;
    }
    std::string toString() const override {
        return KsStringUtil::getDebugString(
            {LabelValuePair::weak("min", min), LabelValuePair::weak("max", max)});
    }
};

}  // namespace kestrel
