#include "engine/core/system/KsLinkedList.h"

#include "engine/core/KsObject.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::Ref;

Ref<KsLinkedList> KsLinkedList::_cachedListsHead;

Ref<KsLinkedList> KsLinkedList::recycle() {
    if (!_cachedListsHead) return platform::make<KsLinkedList>();
    Ref<KsLinkedList> cell = _cachedListsHead;
    _cachedListsHead = cell->next;
    --_NUM_CACHED_KS_LIST;
    cell->exists = true;
    cell->next = nullptr;
    return cell;
}

void KsLinkedList::clearCache() {
    Ref<KsLinkedList> cell = std::move(_cachedListsHead);
    while (cell) {
        Ref<KsLinkedList> following = std::move(cell->next);
        cell->object = nullptr;
        cell = std::move(following);
    }
    _NUM_CACHED_KS_LIST = 0;
}

void KsLinkedList::destroy() {
    // The live chain from this cell is spliced whole onto the front of the free list, in its
    // own order: a loop rather than recursion, so long chains cannot exhaust the stack, and no
    // working storage, so a collision call allocates nothing once the free list is warm.
    if (!exists) return;
    KsLinkedList* last = this;
    for (KsLinkedList* cell = this; cell && cell->exists; cell = cell->next.get()) {
        cell->object = nullptr;
        cell->exists = false;
        ++_NUM_CACHED_KS_LIST;
        last = cell;
    }
    last->next = std::move(_cachedListsHead);
    _cachedListsHead = Ref<KsLinkedList>(this);
}

void KsLinkedList::registerClass() {
    platform::ClassInfo::define<KsLinkedList>("kestrel.system.KsLinkedList")
        .field("object", &KsLinkedList::object)
        .field("next", &KsLinkedList::next)
        .field("exists", &KsLinkedList::exists)
        .method("destroy", &KsLinkedList::destroy)
        .staticMethod("recycle", &KsLinkedList::recycle)
        .staticMethod("clearCache", &KsLinkedList::clearCache)
        .staticField("_NUM_CACHED_KS_LIST", &KsLinkedList::_NUM_CACHED_KS_LIST)
        .staticField("_cachedListsHead", &KsLinkedList::_cachedListsHead);
}

}  // namespace kestrel
