/*
 * Declares a generic start-and-end pair of one value type, registered under a per-type name, with
 * equality, debug text and a setter whose single-value form copies start into end.
 */
#pragma once

#include <string>

#include "engine/math/KsSelfConvert.h"
#include "engine/math/util/KsStringUtil.h"
#include "engine/math/util/LabelValuePair.h"
#include "platform/runtime/ClassBuilder.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// A start and an end value; while `active`, its user moves a property from start to end.
template <typename T>
class KsRange : public platform::Object {
public:
    T start{};
    T end{};
    bool active = false;

    KsRange() = default;
    // `end` defaults to `start`.
    explicit KsRange(const T& start_) : KsRange(start_, start_) {}
    KsRange(const T& start_, const T& end_) : start(start_), end(end_) {}

    virtual KsRange& set(const T& start_) { return set(start_, start_); }
    // Returns this object so calls can chain.
    virtual KsRange& set(const T& start_, const T& end_) {
        start = start_;
        end = end_;
        return *this;
    }
    virtual bool equals(const platform::Ref<KsRange>& other) const {
        // Uses T's own ==, so both start and end must match.
        return start == other->start && end == other->end;
    }
    // Makes this copy known by name, e.g. "kestrel.util.helpers.KsRange_Float".
    static void registerClass(const std::string& dottedName) {
        // Only the two-argument set is exposed; the cast picks that overload, since the name alone
        // would be ambiguous.
        platform::ClassInfo::define<KsRange>(dottedName)
            .field("start", &KsRange::start)
            .field("end", &KsRange::end)
            .field("active", &KsRange::active)
            .method("set", static_cast<KsRange& (KsRange::*)(const T&, const T&)>(&KsRange::set))
            .method("equals", &KsRange::equals)
            .method("toString", &KsRange::toString);
    }

    std::string toString() const override {
        // Builds the text from pooled weak label-value pairs.
        return KsStringUtil::getDebugString(
            {LabelValuePair::weak("start", start), LabelValuePair::weak("end", end)});
    }
};

}  // namespace kestrel
