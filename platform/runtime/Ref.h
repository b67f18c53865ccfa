#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/runtime/Error.h"
#include "platform/runtime/Object.h"

namespace platform {

// Owning handle to an Object: copyable, nullable, compared by identity.
template <typename T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    // Takes a new share of an existing object (safe with `this`, even inside a constructor).
    Ref(T* raw) noexcept : ptr_(raw) {
        if (ptr_) static_cast<const Object*>(ptr_)->retain();
    }
    Ref(const Ref& other) noexcept : Ref(other.ptr_) {}
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept : Ref(other.get()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : ptr_(other.detach()) {}

    ~Ref() {
        // Through Object, so that a class with a release() of its own never hides the count's.
        if (ptr_) static_cast<const Object*>(ptr_)->release();
    }

    Ref& operator=(Ref other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    // Wraps a freshly created object, taking over the count it was born with.
    static Ref adopt(T* fresh) noexcept {
        Ref r;
        r.ptr_ = fresh;
        return r;
    }

    // Gives up this handle's share without releasing it.
    T* detach() noexcept { return std::exchange(ptr_, nullptr); }

    // Unchecked: the raw pointer, null included.
    T* get() const noexcept { return ptr_; }
    // Reaching through a null handle raises NullObjectReference instead of crashing.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }
    bool isNull() const noexcept { return ptr_ == nullptr; }

    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& other) noexcept { std::swap(ptr_, other.ptr_); }

    // The same object seen as U, or null when it is not one.
    template <typename U>
    Ref<U> as() const noexcept {
        return Ref<U>(dynamic_cast<U*>(ptr_));
    }
    // The same object seen as U; null stays null, an object that is no U raises the
    // runtime's invalid-cast error.
    template <typename U>
    Ref<U> cast() const {
        if (!ptr_) return nullptr;
        U* target = dynamic_cast<U*>(ptr_);
        if (!target) throw InvalidCast();
        return Ref<U>(target);
    }

private:
    T* checked() const {
        if (ptr_ == nullptr) [[unlikely]]
            throwNullObjectReference();
        return ptr_;
    }

    T* ptr_ = nullptr;
};

template <typename T, typename U>
bool operator==(const Ref<T>& a, const Ref<U>& b) noexcept {
    return static_cast<const void*>(static_cast<const Object*>(a.get())) ==
           static_cast<const void*>(static_cast<const Object*>(b.get()));
}
template <typename T>
bool operator==(const Ref<T>& a, std::nullptr_t) noexcept {
    return a.get() == nullptr;
}
template <typename T>
bool operator==(const Ref<T>& a, const T* b) noexcept {
    return a.get() == b;
}

// Creates an object and returns the only handle to it.
template <typename T, typename... Args>
Ref<T> make(Args&&... args) {
    return Ref<T>::adopt(new T(std::forward<Args>(args)...));
}

// Creates an object, then runs its set-up step: for classes whose set-up calls operations
// that subclasses override (a constructor cannot reach an override; afterConstruct can).
template <typename T, typename... Args>
Ref<T> create(Args&&... args) {
    Ref<T> object = make<T>(std::forward<Args>(args)...);
    object->afterConstruct();
    return object;
}

}  // namespace platform

template <typename T>
struct std::hash<platform::Ref<T>> {
    std::size_t operator()(const platform::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(static_cast<const platform::Object*>(r.get()));
    }
};
