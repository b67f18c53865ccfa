#pragma once

#include <optional>
#include <string>

#include "engine/math/KsStringUtil.h"
#include "engine/math/LabelValuePair.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// A start and an end value; while `active`, its user moves a property from start to end.
template <typename T>
class KsRange : public platform::Object {
public:
    T start{};
    T end{};
    bool active = false;

    explicit KsRange(T start_ = T{}, std::optional<T> end_ = std::nullopt) { set(start_, end_); }

    // `end` defaults to `start`.
    virtual KsRange& set(T start_, std::optional<T> end_ = std::nullopt) {
        start = start_;
        end = end_ ? *end_ : start_;
        return *this;
    }
    virtual bool equals(const platform::Ref<KsRange>& other) const {
        return start == other->start && end == other->end;
    }
    std::string toString() const override {
        return KsStringUtil::getDebugString(
            {LabelValuePair::weak("start", start), LabelValuePair::weak("end", end)});
    }
};

}  // namespace kestrel
