/*
 * Implements the pooled label and value pair. weak takes a pair from one shared pool and fills it,
 * put hands it back, and destroy empties it. registerClass exposes the fields, the methods, the
 * pool and weak by name.
 */
#include "engine/math/util/LabelValuePair.h"

#include <utility>

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

KsPool<LabelValuePair>& LabelValuePair::_pool() {
    // A function-local static, so the single pool is built on first use and every caller shares
    // it.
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
    // Empties both fields; the pair stays usable, and create refills it.
    value = nullptr;
}

}  // namespace kestrel

namespace kestrel {

void LabelValuePair::registerClass() {
    KsPool<LabelValuePair>::registerClass("kestrel.util.KsPool_kestrel_util_LabelValuePair");
    platform::ClassInfo::define<LabelValuePair>("kestrel.util.LabelValuePair")
        .field("label", &LabelValuePair::label)
        .field("value", &LabelValuePair::value)
        .method("create",
                [](LabelValuePair& pair, const std::vector<platform::Dynamic>& a) {
                    // Missing script arguments become an empty label and a default Dynamic value,
                    // so create can be called with one argument or none.
                    pair.create(a.empty() ? std::string() : a[0].asString(),
                                a.size() > 1 ? a[1] : platform::Dynamic());
                    return platform::Dynamic(Ref<LabelValuePair>(&pair));
                })
        .method("put", &LabelValuePair::put)
        .method("destroy", &LabelValuePair::destroy)
        .staticProperty("_pool",
                        [] { return Ref<KsPool<LabelValuePair>>(&LabelValuePair::_pool()); })
        .staticMethod("weak", &LabelValuePair::weak);
}

}  // namespace kestrel
