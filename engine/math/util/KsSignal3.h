/*
 * A three-argument signal whose dispatch field, bound weakly in the constructor, forwards to
 * dispatch3 and from there to the handler walk shared in KsBaseSignal.
 */
#pragma once

#include "engine/math/util/KsBaseSignal.h"

namespace kestrel {

// A signal whose listeners take three arguments.
template <typename T1, typename T2, typename T3>
class KsSignal3 : public KsBaseSignal<T1, T2, T3> {
public:
    using Base = KsBaseSignal<T1, T2, T3>;

    KsSignal3() { this->dispatch = Base::Listener::bindWeak(this, &KsSignal3::dispatch3); }

    virtual void dispatch3(T1 value1, T2 value2, T3 value3) {
        this->dispatchToHandlers(value1, value2, value3);
    }
};

}  // namespace kestrel
