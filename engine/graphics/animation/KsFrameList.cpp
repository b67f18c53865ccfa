/*
 * Registers the shared frame-number list with the runtime, so scripts can read its items and call
 * length, get and push on it.
 */
#include "engine/graphics/animation/KsFrameList.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void KsFrameList::registerClass() {
    platform::ClassInfo::define<KsFrameList>("kestrel.animation.KsFrameList")
        .field("items", &KsFrameList::items)
        .method("length", &KsFrameList::length)
        .method("get", &KsFrameList::get)
        .method("push", &KsFrameList::push);
}

}  // namespace kestrel
