#pragma once

#include <type_traits>
#include <vector>

#include "platform/runtime/Array.h"
#include "platform/runtime/Dynamic.h"
#include "platform/runtime/DynamicArray.h"

namespace kestrel {

// Array operations that work in place on an existing array object, so that other holders of the
// array (a sprite group sharing its inner group's members) keep seeing the same object. Each
// takes a std::vector or a runtime Array.
class KsArrayUtil : public platform::Object {
public:
    // Makes the static functions reachable by name; run once by the boot.
    static void registerClass();

    // Makes a runtime array hold the given elements, in place: a by-name call that changes a
    // list it was given puts the result back into the caller's array object. Not an array:
    // nothing happens.
    template <typename T>
    static void replaceElements(const platform::Dynamic& array, const std::vector<T>& elements) {
        platform::DynamicArray* target = array.arrayObject();
        if (!target) return;
        target->items = platform::Array<platform::Dynamic>();
        for (const T& element : elements) target->items.push(platform::Dynamic(element));
    }

    // Shortens the array to `newLength` by removing from the end; never grows it.
    template <typename T>
    static void setLength(std::vector<T>& array, int newLength) {
        if (newLength < 0) return;
        while (static_cast<int>(array.size()) > newLength) array.pop_back();
    }
    template <typename T>
    static void setLength(platform::Array<T>& array, int newLength) {
        setLength(array.items(), newLength);
    }

    // Removes the first occurrence of `element` without keeping the order.
    template <typename T>
    static std::vector<T>& fastSplice(std::vector<T>& array, const T& element) {
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (array[i] == element) return swapAndPop(array, static_cast<int>(i));
        }
        return array;
    }
    template <typename T>
    static platform::Array<T>& fastSplice(platform::Array<T>& array, const T& element) {
        fastSplice(array.items(), element);
        return array;
    }

    // Moves the last element to `index` and drops the last slot; `index` must be inside.
    template <typename T>
    static std::vector<T>& swapAndPop(std::vector<T>& array, int index) {
        array[static_cast<std::size_t>(index)] = array.back();
        array.pop_back();
        return array;
    }
    template <typename T>
    static platform::Array<T>& swapAndPop(platform::Array<T>& array, int index) {
        swapAndPop(array.items(), index);
        return array;
    }

    // Empties the array (null is ignored). With `recursive`, removed elements that are arrays
    // are emptied the same way. The removed elements are not destroyed.
    template <typename T>
    static void clearArray(std::vector<T>* array, bool recursive = false) {
        if (!array) return;
        while (!array->empty()) {
            T last = std::move(array->back());
            array->pop_back();
            if (recursive) clearNested(last);
        }
    }
    template <typename T>
    static void clearArray(std::vector<T>& array, bool recursive = false) {
        clearArray(&array, recursive);
    }
    template <typename T>
    static void clearArray(platform::Array<T>* array, bool recursive = false) {
        if (array) clearArray(&array->items(), recursive);
    }
    template <typename T>
    static void clearArray(platform::Array<T>& array, bool recursive = false) {
        clearArray(&array.items(), recursive);
    }

    // A new array of the inner arrays' elements, in order.
    template <typename T>
    static std::vector<T> flatten2DArray(const std::vector<std::vector<T>>& array) {
        std::vector<T> flat;
        for (const auto& inner : array) flat.insert(flat.end(), inner.begin(), inner.end());
        return flat;
    }

private:
    template <typename T>
    static void clearNested(T& element) {
        if constexpr (std::is_same_v<T, platform::Dynamic>) {
            if (auto* nested = element.arrayObject()) clearArray(nested->items, true);
        } else if constexpr (std::is_same_v<T, platform::Ref<platform::DynamicArray>>) {
            if (element) clearArray(element->items, true);
        }
    }
};

}  // namespace kestrel
