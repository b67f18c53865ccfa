#pragma once

#include "engine/math/util/KsBaseSignal.h"

namespace kestrel {

// A signal whose listeners take two arguments.
template <typename T1, typename T2>
class KsSignal2 : public KsBaseSignal<T1, T2> {
public:
    using Base = KsBaseSignal<T1, T2>;

    KsSignal2() { this->dispatch = Base::Listener::bindWeak(this, &KsSignal2::dispatch2); }

    virtual void dispatch2(T1 value1, T2 value2) { this->dispatchToHandlers(value1, value2); }
};

}  // namespace kestrel
