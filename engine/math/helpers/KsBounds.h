#pragma once

#include <string>

#include "engine/math/KsSelfConvert.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/runtime/ClassBuilder.h"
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

    KsBounds() = default;
    // `max` defaults to `min`.
    explicit KsBounds(const T& min_) : KsBounds(min_, min_) {}
    KsBounds(const T& min_, const T& max_) : min(min_), max(max_) {}

    virtual KsBounds& set(const T& min_) { return set(min_, min_); }
    virtual KsBounds& set(const T& min_, const T& max_) {
        min = min_;
        max = max_;
        return *this;
    }
    virtual bool equals(const platform::Ref<KsBounds>& other) const {
        return min == other->min && max == other->max;
    }
    // Makes this copy known by name, e.g. "kestrel.util.helpers.KsBounds_Float".
    static void registerClass(const std::string& dottedName) {
        platform::ClassInfo::define<KsBounds>(dottedName)
            .field("min", &KsBounds::min)
            .field("max", &KsBounds::max)
            .field("active", &KsBounds::active)
            .method("set", static_cast<KsBounds& (KsBounds::*)(const T&, const T&)>(&KsBounds::set))
            .method("equals", &KsBounds::equals)
            .method("toString", &KsBounds::toString);
    }

    std::string toString() const override {
        return KsStringUtil::getDebugString(
            {LabelValuePair::weak("min", min), LabelValuePair::weak("max", max)});
    }
};

}  // namespace kestrel
