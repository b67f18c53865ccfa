#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace platform {

// A growable array with the forgiving index rules of a dynamic language: a read at an index
// outside the array gives the element type's empty value (T{}: null, 0, false), and a write
// past the end extends the array, filling the gap with empty values. Negative writes are
// ignored. It is a value type; share it by holding it in an object.
template <typename T>
class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : _items(items) {}
    explicit Array(std::vector<T> items) : _items(std::move(items)) {}

    int length() const noexcept { return static_cast<int>(_items.size()); }
    bool empty() const noexcept { return _items.empty(); }

    T get(int index) const { return inside(index) ? _items[static_cast<std::size_t>(index)] : T{}; }
    void set(int index, T value) {
        if (index < 0) return;
        if (index >= length()) _items.resize(static_cast<std::size_t>(index) + 1);
        _items[static_cast<std::size_t>(index)] = std::move(value);
    }
    // Unchecked access for loops that stay inside the array.
    T& operator[](int index) { return _items[static_cast<std::size_t>(index)]; }
    const T& operator[](int index) const { return _items[static_cast<std::size_t>(index)]; }

    int push(T value) {
        _items.push_back(std::move(value));
        return length();
    }
    // The last element, or the empty value when there is none.
    T pop() {
        if (_items.empty()) return T{};
        T last = std::move(_items.back());
        _items.pop_back();
        return last;
    }
    // The first element, or the empty value when there is none.
    T shift() {
        if (_items.empty()) return T{};
        T first = std::move(_items.front());
        _items.erase(_items.begin());
        return first;
    }
    void unshift(T value) { _items.insert(_items.begin(), std::move(value)); }
    // Inserts before `index`, clamped to the array (negative counts from the end).
    void insert(int index, T value) {
        _items.insert(_items.begin() + clampPosition(index), std::move(value));
    }
    int indexOf(const T& value, int from = 0) const {
        for (int i = std::max(from, 0); i < length(); ++i)
            if (_items[static_cast<std::size_t>(i)] == value) return i;
        return -1;
    }
    bool contains(const T& value) const { return indexOf(value) >= 0; }
    // Removes the first occurrence; false when there is none.
    bool remove(const T& value) {
        int i = indexOf(value);
        if (i < 0) return false;
        _items.erase(_items.begin() + i);
        return true;
    }
    // Removes `count` elements from `pos` (negative counts from the end) and returns them.
    Array splice(int pos, int count) {
        int start = clampPosition(pos);
        int end = std::clamp(start + std::max(count, 0), start, length());
        Array removed(std::vector<T>(_items.begin() + start, _items.begin() + end));
        _items.erase(_items.begin() + start, _items.begin() + end);
        return removed;
    }
    // Elements from `pos` up to (not including) `end`; negative positions count from the end.
    Array slice(int pos, int end) const {
        int a = clampPosition(pos);
        int b = std::max(clampPosition(end), a);
        return Array(std::vector<T>(_items.begin() + a, _items.begin() + b));
    }
    Array slice(int pos = 0) const { return slice(pos, length()); }
    Array concat(const Array& other) const {
        Array joined(*this);
        joined._items.insert(joined._items.end(), other._items.begin(), other._items.end());
        return joined;
    }
    void resize(int size) { _items.resize(static_cast<std::size_t>(std::max(size, 0))); }
    void clear() { _items.clear(); }
    void reverse() { std::reverse(_items.begin(), _items.end()); }

    std::vector<T>& items() noexcept { return _items; }
    const std::vector<T>& items() const noexcept { return _items; }
    auto begin() noexcept { return _items.begin(); }
    auto end() noexcept { return _items.end(); }
    auto begin() const noexcept { return _items.begin(); }
    auto end() const noexcept { return _items.end(); }

    friend bool operator==(const Array& a, const Array& b) { return a._items == b._items; }

private:
    bool inside(int index) const noexcept { return index >= 0 && index < length(); }
    int clampPosition(int pos) const noexcept {
        if (pos < 0) pos += length();
        return std::clamp(pos, 0, length());
    }

    std::vector<T> _items;
};

}  // namespace platform
