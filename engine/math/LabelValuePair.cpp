/*
 * Pools label-value pairs. weak() takes a pair from a pool built on first use and fills it, put()
 * hands this pair back to that pool, and destroy() empties its label and value.
 */
#include "engine/math/LabelValuePair.h"

#include <utility>

namespace kestrel {

using platform::Ref;

KsPool<LabelValuePair>& LabelValuePair::_pool() {
    static Ref<KsPool<LabelValuePair>> pool = platform::make<KsPool<LabelValuePair>>();
    return *pool;
}

Ref<LabelValuePair> LabelValuePair::weak(const std::string& label, Value value) {
    Ref<LabelValuePair> pair = _pool().get();
    pair->create(label, std::move(value));
    return pair;
}

LabelValuePair& LabelValuePair::create(const std::string& label_, Value value_) {
    label = label_;
    value = std::move(value_);
    return *this;
}

void LabelValuePair::put() { _pool().put(Ref<LabelValuePair>(this)); }

void LabelValuePair::destroy() {
    label.clear();
    value = nullptr;
}

}  // namespace kestrel
