/*
 * Wraps a shared signal of type KsBaseSignal<Args...> and forwards every call to it, so listeners
 * typed void(Args...) can be added, removed, tested and dispatched without naming the concrete
 * signal class. The default constructor picks the concrete class from the argument count at
 * compile time. The explicit constructor adopts an existing signal instead, so several handles can
 * drive one signal.
 */
#pragma once

#include "engine/math/util/KsSignal0.h"
#include "engine/math/util/KsSignal1.h"
#include "engine/math/util/KsSignal2.h"
#include "engine/math/util/KsSignal3.h"
#include "engine/math/util/KsSignal4.h"

namespace kestrel {

template <typename Signature>
class KsTypedSignal;

// A handle on a signal chosen by the listener's argument count (KsSignal0 ... KsSignal4).
// Creating one creates a new signal; copies of the handle share that signal.
template <typename... Args>
class KsTypedSignal<void(Args...)> {
    // The assertion also keeps makeSignal from reaching its end without a return, because only the
    // counts 0 to 4 have a branch.
    static_assert(sizeof...(Args) <= 4, "signals take at most four arguments");

public:
    using Listener = platform::Callback<void(Args...)>;
    using Signal = KsBaseSignal<Args...>;

    KsTypedSignal() : _signal(makeSignal()) {}
    explicit KsTypedSignal(platform::Ref<Signal> signal) : _signal(std::move(signal)) {}

    void add(const Listener& listener) const { _signal->add(listener); }
    void addOnce(const Listener& listener) const { _signal->addOnce(listener); }
    void remove(const Listener& listener) const { _signal->remove(listener); }
    bool has(const Listener& listener) const { return _signal->has(listener); }
    void removeAll() const { _signal->removeAll(); }
    void destroy() const { _signal->destroy(); }
    // Returns the signal's own dispatch value, so a caller can hold it or pass it on as a
    // listener.
    const Listener& get_dispatch() const { return _signal->dispatch; }
    // Dispatches through the signal's `dispatch` value.
    void dispatch(Args... args) const { _signal->dispatch(args...); }

    const platform::Ref<Signal>& signal() const { return _signal; }

private:
    static platform::Ref<Signal> makeSignal() {
        if constexpr (sizeof...(Args) == 0) return platform::make<KsSignal0>();
        if constexpr (sizeof...(Args) == 1) return platform::make<KsSignal1<Args...>>();
        if constexpr (sizeof...(Args) == 2) return platform::make<KsSignal2<Args...>>();
        if constexpr (sizeof...(Args) == 3) return platform::make<KsSignal3<Args...>>();
        if constexpr (sizeof...(Args) == 4) return platform::make<KsSignal4<Args...>>();
    }

    platform::Ref<Signal> _signal;
};

}  // namespace kestrel
