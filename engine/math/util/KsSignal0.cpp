/*
 * Registers the no-argument signal and its handler class by name, so scripted code can create
 * handlers, add and remove listeners and dispatch. The _handlers property reads a copy of the list
 * and writes a whole replacement list.
 */
#include "engine/math/util/KsSignal0.h"

#include "platform/runtime/ClassBuilder.h"

namespace kestrel {

void KsSignal0::registerClass() {
    using Handler = KsSignalHandler<>;
    // The default value, false, applies only to dispatchOnce, so a handler made by name with just
    // a listener repeats.
    platform::ClassInfo::define<Handler>("kestrel.util.KsSignalHandler")
        .field("listener", &Handler::listener)
        .field("dispatchOnce", &Handler::dispatchOnce)
        .method("destroy", &Handler::destroy)
        .constructor<Listener, bool>({platform::Dynamic(false)});
    platform::ClassInfo::define<KsSignal0>("kestrel.util.KsSignal0")
        .field("dispatch", &Base::dispatch)
        .property("_handlers", &Base::get__handlers, &Base::set__handlers)
        .method("add", &Base::add)
        .method("addOnce", &Base::addOnce)
        .method("remove", &Base::remove)
        .method("has", &Base::has)
        .method("removeAll", &Base::removeAll)
        .method("destroy", &Base::destroy)
        .method("registerListener", &Base::registerListener)
        .method("getHandler", &Base::getHandler)
        .method("dispatch0", &KsSignal0::dispatch0);
}

}  // namespace kestrel
