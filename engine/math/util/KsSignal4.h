/*
 * A four-argument signal: the constructor binds the dispatch field weakly to dispatch4, which
 * passes all four values to the handler walk shared in KsBaseSignal.
 */
#pragma once

#include "engine/math/util/KsBaseSignal.h"

namespace kestrel {

// A signal whose listeners take four arguments.
template <typename T1, typename T2, typename T3, typename T4>
class KsSignal4 : public KsBaseSignal<T1, T2, T3, T4> {
public:
    using Base = KsBaseSignal<T1, T2, T3, T4>;

    KsSignal4() { this->dispatch = Base::Listener::bindWeak(this, &KsSignal4::dispatch4); }

    virtual void dispatch4(T1 value1, T2 value2, T3 value3, T4 value4) {
        this->dispatchToHandlers(value1, value2, value3, value4);
    }
};

}  // namespace kestrel
