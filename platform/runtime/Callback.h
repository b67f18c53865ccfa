#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>

#include "Ref.h"

namespace platform {

// A callable value that knows what it is, so that two callbacks can be compared.
//
// Two callbacks are equal when they are copies of the same value, or when they are the same
// method bound to the same object (Callback::bind builds those, so listeners registered with a
// bound method can be found and removed again). A lambda is equal only to copies of itself.
// A bound method keeps its object alive, as a closure would.
template <typename Signature>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    // Any other callable: identified by a fresh number shared by its copies.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                                      std::is_invocable_r_v<R, F&, Args...>>>
    Callback(F&& f) : fn_(std::forward<F>(f)) {
        if constexpr (std::is_pointer_v<std::decay_t<F>>) {
            key_.kind = Key::FreeFunction;
            key_.object = reinterpret_cast<const void*>(f);
        } else {
            key_.kind = Key::Unique;
            key_.serial = nextSerial();
        }
    }

    // `method` of `object`, equal to any other binding of the same method to the same object.
    template <typename C, typename M>
    static Callback bind(C* object, M C::*method) {
        Callback cb;
        Ref<C> keep(object);
        cb.fn_ = [keep, method](Args... args) -> R {
            return (keep.get()->*method)(std::forward<Args>(args)...);
        };
        cb.setBoundKey(object, method);
        return cb;
    }
    template <typename C, typename M>
    static Callback bind(const Ref<C>& object, M C::*method) {
        return bind(object.get(), method);
    }

    // Like bind, but without keeping the object alive: for an owner's listener on one of its
    // own parts, where a strong reference would make a cycle.
    template <typename C, typename M>
    static Callback bindWeak(C* object, M C::*method) {
        Callback cb;
        cb.fn_ = [object, method](Args... args) -> R {
            return (object->*method)(std::forward<Args>(args)...);
        };
        cb.setBoundKey(object, method);
        return cb;
    }

    // A callable known by the pair (object, tag): equal to every other callable made with the
    // same pair. By-name access uses it so that reading one method of one object twice gives
    // two equal function values.
    template <typename F>
    static Callback withIdentity(const Object* object, const void* tag, F&& f) {
        Callback cb;
        cb.fn_ = std::forward<F>(f);
        cb.key_.kind = Key::Bound;
        cb.key_.object = object ? dynamic_cast<const void*>(object) : nullptr;
        cb.key_.methodType = &typeid(const void*);
        std::memcpy(cb.key_.method.data(), &tag, sizeof tag);
        return cb;
    }

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }

    explicit operator bool() const noexcept { return static_cast<bool>(fn_); }
    bool isNull() const noexcept { return !fn_; }

    // The bound object, for bound methods; null otherwise.
    const void* boundObject() const noexcept {
        return key_.kind == Key::Bound ? key_.object : nullptr;
    }

    friend bool operator==(const Callback& a, const Callback& b) noexcept {
        if (!a.fn_ || !b.fn_) return !a.fn_ && !b.fn_;
        return a.key_ == b.key_;
    }
    friend bool operator==(const Callback& a, std::nullptr_t) noexcept { return !a.fn_; }

private:
    struct Key {
        enum Kind : std::uint8_t { None, Unique, FreeFunction, Bound } kind = None;
        const void* object = nullptr;
        std::uint64_t serial = 0;
        const std::type_info* methodType = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};

        friend bool operator==(const Key& a, const Key& b) noexcept {
            if (a.kind != b.kind) return false;
            switch (a.kind) {
                case Unique: return a.serial == b.serial;
                case FreeFunction: return a.object == b.object;
                case Bound:
                    return a.object == b.object && *a.methodType == *b.methodType &&
                           a.method == b.method;
                default: return true;
            }
        }
    };

    template <typename C, typename M>
    void setBoundKey(C* object, M C::*method) {
        using MethodPtr = M C::*;
        static_assert(sizeof(MethodPtr) <= sizeof(Key::method), "method pointer too large");
        key_.kind = Key::Bound;
        key_.object = dynamic_cast<const void*>(static_cast<const Object*>(object));
        key_.methodType = &typeid(MethodPtr);
        std::memcpy(key_.method.data(), &method, sizeof(MethodPtr));
    }

    static std::uint64_t nextSerial() {
        static std::uint64_t serial = 0;
        return ++serial;
    }

    std::function<R(Args...)> fn_;
    Key key_;
};

}  // namespace platform
