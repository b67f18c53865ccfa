#pragma once

#include <cstddef>
#include <new>
#include <string>

#include "platform/runtime/ObjectStorage.h"

namespace platform {

// Base of every engine, game and display class.
//
// Objects carry an intrusive, non-atomic reference count and are shared through Ref<T>.
// A new object starts with a count of one that belongs to its creator: make<T>() (or
// Ref<T>::adopt) takes that count over once the constructor has finished. Because the
// count never drops to zero while the constructor runs, a constructor may hand `this`
// out as a Ref (to a listener list, a parent, a pool) without being deleted early.
class Object {
public:
    Object() noexcept = default;
    // Copying an object never copies its count: the copy is a new, separately owned object.
    Object(const Object&) noexcept {}
    Object& operator=(const Object&) noexcept { return *this; }
    virtual ~Object() = default;

    // Objects live in ObjectStorage, which keeps freed blocks for the next object of their
    // size (see there). The size given back is the object's own: the virtual destructor passes
    // the most derived class's size.
    static void* operator new(std::size_t size) { return ObjectStorage::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        ObjectStorage::release(block, size);
    }
    // Over-aligned classes and placement keep the ordinary forms.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    void retain() const noexcept { ++refCount_; }
    void release() const noexcept {
        if (--refCount_ == 0) delete this;
    }
    int refCount() const noexcept { return refCount_; }

    // The set-up step of the two-step construction (see platform::create): runs once the
    // object is fully constructed, so overrides are reached. Does nothing by default.
    virtual void afterConstruct() {}

    // The text form used by every value-to-text conversion.
    virtual std::string toString() const;

private:
    mutable int refCount_ = 1;
};

}  // namespace platform
