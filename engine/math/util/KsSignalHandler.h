#pragma once

#include <cstdint>

#include "engine/math/util/IKsDestroyable.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Object.h"

namespace kestrel {

// One registration on a signal: the listener and whether it is removed after its first call.
template <typename... Args>
class KsSignalHandler : public platform::Object, public IKsDestroyable {
public:
    using Listener = platform::Callback<void(Args...)>;

    Listener listener;
    bool dispatchOnce = false;
    // Registration order within its signal; lets a dispatch find its place again after
    // listeners removed handlers around the one being called.
    std::uint64_t _order = 0;

    KsSignalHandler(Listener listener_, bool dispatchOnce_)
        : listener(std::move(listener_)), dispatchOnce(dispatchOnce_) {}

    void destroy() override { listener = nullptr; }
};

}  // namespace kestrel
