#pragma once

#include "engine/math/util/KsBaseSignal.h"

namespace kestrel {

// A signal whose listeners take no arguments.
class KsSignal0 : public KsBaseSignal<> {
public:
    using Base = KsBaseSignal<>;

    KsSignal0() { this->dispatch = Base::Listener::bindWeak(this, &KsSignal0::dispatch0); }

    // Makes KsSignal0 and its handler class known by name; run once by the boot.
    static void registerClass();

    virtual void dispatch0() { this->dispatchToHandlers(); }
};

}  // namespace kestrel
