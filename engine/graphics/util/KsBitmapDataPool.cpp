/*
 * Keeps spare bitmaps in one static doubly linked list, newest at `_head` and oldest at `_tail`,
 * where each `next` reference owns the following node and each `prev` is a plain pointer. get
 * scans from the head for the first fitting bitmap and unlinks it; put pushes at the head,
 * disposing the tail first when full; clear and set_maxLength dispose from the tail. initClass
 * must run before get refills a pooled bitmap, because that step writes through `_rect`.
 */
#include "engine/graphics/util/KsBitmapDataPool.h"

#include "engine/graphics/util/KsBitmapDataPoolNode.h"
#include "platform/runtime/Convert.h"
#include "platform/display/list/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

using platform::BitmapData;
using platform::Ref;

// Up to eight bitmaps are kept unless set_maxLength changes the bound.
int KsBitmapDataPool::maxLength = 8;
int KsBitmapDataPool::length = 0;
Ref<KsBitmapDataPoolNode> KsBitmapDataPool::_head;
KsBitmapDataPoolNode* KsBitmapDataPool::_tail = nullptr;
Ref<platform::Rectangle> KsBitmapDataPool::_rect;

void KsBitmapDataPool::initClass() { _rect = platform::make<platform::Rectangle>(); }

namespace {
// Transparency must agree; then, for example, a pooled 64x32 bitmap serves a 32x32 request unless
// exactSize asks for 32x32 exactly.
bool matches(const BitmapData& bmd, int width, int height, bool transparent, bool exactSize) {
    if (bmd.get_transparent() != transparent) return false;
    if (exactSize) return bmd.get_width() == width && bmd.get_height() == height;
    return bmd.get_width() >= width && bmd.get_height() >= height;
}
}  // namespace

void KsBitmapDataPool::unlink(KsBitmapDataPoolNode* node) {
    // The node may be owned only by its predecessor's `next` or by `_head`; this reference keeps
    // it alive while those links are rewritten.
    Ref<KsBitmapDataPoolNode> keep(node);
    if (node->next) node->next->prev = node->prev;
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        _head = node->next;
    }
    if (node == _tail) _tail = node->prev;
    // Cutting both links stops the detached node from holding on to the rest of the chain.
    node->prev = nullptr;
    node->next.reset();
    --length;
}

Ref<BitmapData> KsBitmapDataPool::get(int width, int height, bool transparent,
                                      std::optional<int> fillColor, bool exactSize) {
    for (KsBitmapDataPoolNode* node = _head.get(); node; node = node->next.get()) {
        if (!matches(*node->bmd, width, height, transparent, exactSize)) continue;
        Ref<BitmapData> taken = node->bmd;
        unlink(node);
        // Only the requested area is refilled; a larger reused bitmap keeps its old pixels outside
        // it.
        if (fillColor) {
            _rect->setTo(0, 0, width, height);
            taken->fillRect(*_rect, *fillColor);
        }
        return taken;
    }
    // As a 32-bit ARGB value, -1 has every bit set, which is opaque white.
    return platform::make<BitmapData>(width, height, transparent, fillColor.value_or(-1));
}

void KsBitmapDataPool::evictTail() {
    // Both callers check `_tail` first; the extra reference keeps the oldest node alive until
    // unlink has finished with it.
    Ref<KsBitmapDataPoolNode> oldest(_tail);
    oldest->bmd->dispose();
    unlink(oldest.get());
}

void KsBitmapDataPool::put(const Ref<BitmapData>& bmd) {
    if (!bmd) return;
    // Eviction comes before the push, so with maxLength 8 and eight pooled, the oldest is disposed
    // and length is back at 8 after the add.
    if (length >= maxLength && _tail) evictTail();
    // With a bound below 1 nothing can be kept: the bitmap is disposed at once.
    if (maxLength < 1) {
        bmd->dispose();
        return;
    }
    Ref<KsBitmapDataPoolNode> node = platform::make<KsBitmapDataPoolNode>(bmd, nullptr, _head);
    if (_head) _head->prev = node.get();
    _head = node;
    if (!_tail) _tail = node.get();
    ++length;
}

void KsBitmapDataPool::clear() {
    for (KsBitmapDataPoolNode* node = _head.get(); node; node = node->next.get())
        node->bmd->dispose();
    // Drop the chain from its tail so no destructor walks a long list recursively.
    while (_tail) unlink(_tail);
    length = 0;
    _head.reset();
    _tail = nullptr;
}

// Shrinking disposes the oldest bitmaps until length fits: eight pooled and value 5 evicts three,
// and any value below 1 empties the pool. Growing keeps everything.
int KsBitmapDataPool::set_maxLength(int value) {
    if (value != maxLength) {
        while (length > value && _tail) evictTail();
    }
    maxLength = value;
    return value;
}

// `_tail` is handed out wrapped in a new reference. The three defaults fill transparent, fillColor
// and exactSize, and noFactory matches the deleted constructor.
void KsBitmapDataPool::registerClass() {
    using platform::Dynamic;
    platform::ClassInfo::define<KsBitmapDataPool>("kestrel.util.KsBitmapDataPool")
        .staticProperty(
            "maxLength", +[] { return KsBitmapDataPool::maxLength; },
            &KsBitmapDataPool::set_maxLength)
        .staticField("length", &KsBitmapDataPool::length)
        .staticProperty(
            "_head", +[] { return KsBitmapDataPool::_head; })
        .staticProperty(
            "_tail", +[] { return Ref<KsBitmapDataPoolNode>(KsBitmapDataPool::_tail); })
        .staticField("_rect", &KsBitmapDataPool::_rect)
        .staticMethod("get", &KsBitmapDataPool::get, {Dynamic(true), Dynamic(), Dynamic(false)})
        .staticMethod("put", &KsBitmapDataPool::put)
        .staticMethod("clear", &KsBitmapDataPool::clear)
        .staticMethod("set_maxLength", &KsBitmapDataPool::set_maxLength)
        .noFactory();
}

}  // namespace kestrel
