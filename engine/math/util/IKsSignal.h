#pragma once

#include "platform/runtime/Callback.h"

namespace kestrel {

// A publish-and-subscribe point for listeners of one argument list.
template <typename... Args>
class IKsSignal {
public:
    using Listener = platform::Callback<void(Args...)>;

    virtual ~IKsSignal() = default;
    virtual void add(const Listener& listener) = 0;
    virtual void addOnce(const Listener& listener) = 0;
    virtual void remove(const Listener& listener) = 0;
    virtual void removeAll() = 0;
    virtual bool has(const Listener& listener) = 0;
};

}  // namespace kestrel
