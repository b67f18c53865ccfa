/*
 * Keeps a pass's bookkeeping without drawing: update adds up time and set_to stores the next pass.
 * capture and rebuild do nothing.
 */
#include "engine/extras/PostProcess.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

// The time keeps growing; nothing here resets it.
void PostProcess::update(double elapsed) { time += elapsed; }

void PostProcess::capture() {}

void PostProcess::rebuild() {}

platform::Ref<PostProcess> PostProcess::get_to() { return _to; }

// Returns the argument it was given, so a property write yields the value just assigned.
platform::Ref<PostProcess> PostProcess::set_to(const platform::Ref<PostProcess>& next) {
    _to = next;
    return next;
}

void PostProcess::registerClass() {
    using P = PostProcess;
    platform::ClassInfo::define<P>("kestrel.effects.postprocess.PostProcess")
        .field("time", &P::time)
        .property("to", &P::get_to, &P::set_to)
        .method("update", &P::update)
        .method("capture", &P::capture)
        .method("rebuild", &P::rebuild);
}

}  // namespace kestrel
