#pragma once

#include <string>

#include "engine/math/util/IKsDestroyable.h"
#include "engine/math/util/KsPool.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// A pooled label and value, the unit of the engine's debug texts. A pair has no pool flag: its
// put() uses the pool's searching put, so giving it back twice is harmless.
class LabelValuePair : public platform::Object, public IKsDestroyable {
public:
    using Value = platform::Dynamic;

    std::string label;
    Value value;

    LabelValuePair() = default;

    static void registerClass();

    static platform::Ref<LabelValuePair> weak(const std::string& label, Value value);
    static KsPool<LabelValuePair>& _pool();

    virtual LabelValuePair& create(const std::string& label, Value value);
    virtual void put();
    void destroy() override;
};

}  // namespace kestrel
