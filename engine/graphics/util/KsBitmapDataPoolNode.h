#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace platform {
class BitmapData;
}

namespace kestrel {

// One entry of the bitmap pool's list. `next` (toward the oldest) owns the following node;
// `prev` is a back reference.
class KsBitmapDataPoolNode : public platform::Object {
public:
    KsBitmapDataPoolNode(const platform::Ref<platform::BitmapData>& bmd, KsBitmapDataPoolNode* prev,
                         const platform::Ref<KsBitmapDataPoolNode>& next);
    ~KsBitmapDataPoolNode() override;

    static void registerClass();

    platform::Ref<platform::BitmapData> bmd;
    KsBitmapDataPoolNode* prev = nullptr;
    platform::Ref<KsBitmapDataPoolNode> next;
};

}  // namespace kestrel
