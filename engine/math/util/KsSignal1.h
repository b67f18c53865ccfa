#pragma once

#include "engine/math/util/KsBaseSignal.h"

namespace kestrel {

// A signal whose listeners take one argument.
template <typename T1>
class KsSignal1 : public KsBaseSignal<T1> {
public:
    using Base = KsBaseSignal<T1>;

    KsSignal1() { this->dispatch = Base::Listener::bindWeak(this, &KsSignal1::dispatch1); }

    virtual void dispatch1(T1 value1) { this->dispatchToHandlers(value1); }
};

}  // namespace kestrel
