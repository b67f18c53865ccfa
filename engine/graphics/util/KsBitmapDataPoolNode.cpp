/*
 * Builds and tears down the nodes of the bitmap pool's list and registers their three fields and
 * constructor by name. A node owns its bitmap and the node after it, and points back to the one
 * before without owning it.
 */
#include "engine/graphics/util/KsBitmapDataPoolNode.h"

#include "platform/display/list/BitmapData.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

KsBitmapDataPoolNode::KsBitmapDataPoolNode(const Ref<platform::BitmapData>& bmd,
                                           KsBitmapDataPoolNode* prev,
                                           const Ref<KsBitmapDataPoolNode>& next)
    : bmd(bmd), prev(prev), next(next) {}

KsBitmapDataPoolNode::~KsBitmapDataPoolNode() {
    // Unwind a long chain iteratively instead of through nested destructors.
    Ref<KsBitmapDataPoolNode> rest = std::move(next);
    // A node whose count is 1 is held only by `rest`, so replacing `rest` frees it after its own
    // `next` was moved out; a node still held elsewhere ends the walk and keeps its tail.
    while (rest && rest->refCount() == 1) {
        Ref<KsBitmapDataPoolNode> following = std::move(rest->next);
        rest = std::move(following);
    }
}

// The constructor is registered with the same three arguments, so nodes can also be made by name.
void KsBitmapDataPoolNode::registerClass() {
    platform::ClassInfo::define<KsBitmapDataPoolNode>(
        "kestrel.util._KsBitmapDataPool.KsBitmapDataPoolNode")
        .field("bmd", &KsBitmapDataPoolNode::bmd)
        .field("prev", &KsBitmapDataPoolNode::prev)
        .field("next", &KsBitmapDataPoolNode::next)
        .constructor<Ref<platform::BitmapData>, KsBitmapDataPoolNode*, Ref<KsBitmapDataPoolNode>>();
}

}  // namespace kestrel
