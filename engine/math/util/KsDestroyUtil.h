#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/math/util/IKsDestroyable.h"
#include "engine/math/util/IKsPooled.h"
#include "platform/runtime/Array.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

// Null-safe release helpers for `destroy` methods. Each returns null so that a field is released
// and cleared in one statement: `_point = KsDestroyUtil::put(_point);`.
class KsDestroyUtil {
public:
    template <typename T>
    static std::nullptr_t destroy(const platform::Ref<T>& object) {
        if (auto* d = as<IKsDestroyable>(object.get())) d->destroy();
        return nullptr;
    }

    // Destroys every element that can be destroyed (others are skipped), then empties the array
    // in place, so other holders of the array see it empty.
    template <typename T>
    static std::nullptr_t destroyArray(std::vector<platform::Ref<T>>* array) {
        if (!array) return nullptr;
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (auto* d = as<IKsDestroyable>((*array)[i].get())) d->destroy();
        }
        array->clear();
        return nullptr;
    }
    template <typename T>
    static std::nullptr_t destroyArray(std::vector<platform::Ref<T>>& array) {
        return destroyArray(&array);
    }

    template <typename T>
    static std::nullptr_t destroyArray(platform::Array<platform::Ref<T>>* array) {
        return array ? destroyArray(&array->items()) : nullptr;
    }
    template <typename T>
    static std::nullptr_t destroyArray(platform::Array<platform::Ref<T>>& array) {
        return destroyArray(&array.items());
    }

    template <typename T>
    static std::nullptr_t put(const platform::Ref<T>& object) {
        if (auto* p = as<IKsPooled>(object.get())) p->put();
        return nullptr;
    }

    template <typename T>
    static std::nullptr_t putArray(std::vector<platform::Ref<T>>* array) {
        if (!array) return nullptr;
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (auto* p = as<IKsPooled>((*array)[i].get())) p->put();
        }
        array->clear();
        return nullptr;
    }
    template <typename T>
    static std::nullptr_t putArray(std::vector<platform::Ref<T>>& array) {
        return putArray(&array);
    }

    template <typename T>
    static std::nullptr_t putArray(platform::Array<platform::Ref<T>>* array) {
        return array ? putArray(&array->items()) : nullptr;
    }
    template <typename T>
    static std::nullptr_t putArray(platform::Array<platform::Ref<T>>& array) {
        return putArray(&array.items());
    }

    // Any bitmap type with `dispose()`.
    template <typename Bitmap>
    static std::nullptr_t dispose(const platform::Ref<Bitmap>& bitmap) {
        if (bitmap) bitmap->dispose();
        return nullptr;
    }

    // Takes the child off the parent's display list, only when the parent holds it.
    template <typename Parent, typename Child>
    static std::nullptr_t removeChild(const platform::Ref<Parent>& parent,
                                      const platform::Ref<Child>& child) {
        if (parent && child && parent->contains(child)) parent->removeChild(child);
        return nullptr;
    }

private:
    template <typename I, typename T>
    static I* as(T* object) {
        if (!object) return nullptr;
        if constexpr (std::is_base_of_v<I, T>) {
            return object;
        } else if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<I*>(object);
        } else {
            return nullptr;
        }
    }
};

}  // namespace kestrel
