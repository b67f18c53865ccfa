#pragma once

#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

class KsObject;

// One cell of the singly linked lists that hold the objects of a quad-tree node. Cells are
// recycled through a static free list, so steady-state collision calls allocate none.
class KsLinkedList : public platform::Object, public IKsDestroyable {
public:
    KsLinkedList() = default;

    // Makes the class known by name ("kestrel.system.KsLinkedList"); run once by the boot.
    static void registerClass();

    // The number of cells in the free list and its top, chained through `next`.
    static inline int _NUM_CACHED_KS_LIST = 0;
    static platform::Ref<KsLinkedList> _cachedListsHead;

    // A cell from the free list, or a new one.
    static platform::Ref<KsLinkedList> recycle();
    // Unlinks every free cell and empties the free list.
    static void clearCache();

    platform::Ref<KsObject> object;
    platform::Ref<KsLinkedList> next;
    bool exists = true;

    // Frees this cell and every cell after it (the last first) onto the free list.
    void destroy() override;
};

}  // namespace kestrel
