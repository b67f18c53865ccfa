#pragma once

#include <memory>
#include <vector>

#include "engine/math/util/IKsDestroyable.h"
#include "engine/math/util/IKsSignal.h"
#include "engine/math/util/KsSignalHandler.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// The handler list shared by the signals of every arity: at most one handler per listener (by
// Callback equality, so a bound method found again later matches), in registration order.
template <typename... Args>
class KsBaseSignal : public platform::Object, public IKsSignal<Args...>, public IKsDestroyable {
public:
    using Listener = platform::Callback<void(Args...)>;
    using Handler = KsSignalHandler<Args...>;
    using HandlerList = std::vector<platform::Ref<Handler>>;

    static constexpr const char* MIXED_MODE_ERROR =
        "You cannot addOnce() then add() the same listener without removing the relationship "
        "first.";

    // Dispatches this signal; set by the concrete signal class.
    Listener dispatch;
    std::shared_ptr<HandlerList> _handlers = std::make_shared<HandlerList>();

    void add(const Listener& listener) override {
        if (listener) registerListener(listener, false);
    }
    void addOnce(const Listener& listener) override {
        if (listener) registerListener(listener, true);
    }
    void remove(const Listener& listener) override {
        if (!listener || !_handlers) return;
        platform::Ref<Handler> handler = getHandler(listener);
        if (!handler) return;
        for (auto it = _handlers->begin(); it != _handlers->end(); ++it) {
            if (*it == handler) {
                _handlers->erase(it);
                break;
            }
        }
        handler->destroy();
    }
    bool has(const Listener& listener) override {
        return listener && getHandler(listener) != nullptr;
    }
    void removeAll() override {
        if (!_handlers) return;
        // Detach the handlers first so that destroying one never runs into a list being cleared.
        HandlerList removed;
        removed.swap(*_handlers);
        for (auto& handler : removed) handler->destroy();
    }
    void destroy() override {
        removeAll();
        _handlers = nullptr;
    }

    virtual platform::Ref<Handler> registerListener(const Listener& listener, bool dispatchOnce) {
        platform::Ref<Handler> handler = getHandler(listener);
        if (handler) {
            if (handler->dispatchOnce != dispatchOnce) throw platform::Error(MIXED_MODE_ERROR);
            return handler;
        }
        handler = platform::make<Handler>(listener, dispatchOnce);
        handler->_order = ++_registrations;
        _handlers->push_back(handler);
        return handler;
    }

    // The handler list as a copy, and its replacement, for access by name ("_handlers").
    HandlerList get__handlers() const { return _handlers ? *_handlers : HandlerList(); }
    void set__handlers(HandlerList handlers) {
        _handlers = std::make_shared<HandlerList>(std::move(handlers));
    }

    virtual platform::Ref<Handler> getHandler(const Listener& listener) {
        if (!_handlers) return nullptr;
        for (const auto& handler : *_handlers) {
            if (handler->listener == listener) return handler;
        }
        return nullptr;
    }

protected:
    // Calls every handler in order. The list taken at the start is walked by position, its length
    // re-read after each call: handlers appended meanwhile are called in this pass, handlers
    // removed before their turn are not, and no remaining handler is ever passed over.
    void dispatchToHandlers(Args... args) {
        std::shared_ptr<HandlerList> list = _handlers;
        if (!list) return;
        std::size_t index = 0;
        while (index < list->size()) {
            platform::Ref<Handler> handler = (*list)[index];
            std::uint64_t order = handler->_order;
            // A copy, because the listener may remove (and so clear) its own handler while running.
            Listener listener = handler->listener;
            if (listener) listener(args...);
            if (handler->dispatchOnce && handler->listener) remove(handler->listener);
            index = positionAfter(*list, index, order);
        }
    }

private:
    // The position of the first handler registered after `order`, searching near `index`:
    // removals only move handlers toward the front and appends go to the end.
    static std::size_t positionAfter(const HandlerList& list, std::size_t index,
                                     std::uint64_t order) {
        std::size_t position = std::min(index + 1, list.size());
        while (position > 0 && list[position - 1]->_order > order) --position;
        while (position < list.size() && list[position]->_order <= order) ++position;
        return position;
    }

    std::uint64_t _registrations = 0;
};

}  // namespace kestrel
