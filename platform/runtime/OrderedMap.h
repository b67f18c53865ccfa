#pragma once

#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/KeyedHash.h"

namespace platform {

// A map from K to Dynamic values that lists its entries in the order their keys were first
// set; the common body of the runtime's string-, integer- and object-keyed maps.
//
// A missing key reads as null. Setting an existing key keeps its place. Every operation is
// constant time (a hash index over a linked list of entries). `keys()` and `values()` return
// snapshots, so a walk over them may change the map freely. The maps hold keys read from files
// (saved games, manifests), so the index hashes with the per-process KeyedHash: keys built to
// collide cannot make it quadratic, and the list, not the index, gives the order.
template <typename K, typename Hash = KeyedHash, typename Equal = std::equal_to<K>>
class OrderedMap : public Object {
public:
    using Entry = std::pair<K, Dynamic>;
    using KeyHash = Hash;

    OrderedMap() = default;
    OrderedMap(const OrderedMap& other) : Object(other) {
        for (const auto& [key, value] : other._entries) set(key, value);
    }
    OrderedMap& operator=(const OrderedMap&) = delete;

    void set(const K& key, Dynamic value) {
        // A key unequal to itself (a NaN) is never found again, so it is listed but not
        // indexed: such keys all hash alike, and indexed, each would be compared with all the
        // others before it.
        if (!Equal()(key, key)) {
            _entries.emplace_back(key, std::move(value));
            return;
        }
        auto found = _index.find(key);
        if (found != _index.end()) {
            found->second->second = std::move(value);
            return;
        }
        _entries.emplace_back(key, std::move(value));
        _index.emplace(key, std::prev(_entries.end()));
    }
    Dynamic get(const K& key) const {
        auto found = _index.find(key);
        return found == _index.end() ? Dynamic() : found->second->second;
    }
    bool exists(const K& key) const { return _index.count(key) != 0; }
    // False when the key was not there.
    bool remove(const K& key) {
        auto found = _index.find(key);
        if (found == _index.end()) return false;
        _entries.erase(found->second);
        _index.erase(found);
        return true;
    }
    void clear() {
        _index.clear();
        _entries.clear();
    }

    int count() const { return static_cast<int>(_entries.size()); }
    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(_entries.size());
        for (const auto& entry : _entries) result.push_back(entry.first);
        return result;
    }
    std::vector<Dynamic> values() const {
        std::vector<Dynamic> result;
        result.reserve(_entries.size());
        for (const auto& entry : _entries) result.push_back(entry.second);
        return result;
    }
    // Entries in order; do not add or remove while walking these (use keys() for that).
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    // "{key => value, ...}" in order.
    std::string toString() const override {
        std::string text = "{";
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it != _entries.begin()) text += ", ";
            text += keyText(it->first) + " => " + it->second.toString();
        }
        return text + "}";
    }

private:
    static std::string keyText(const K& key) {
        if constexpr (std::is_same_v<K, std::string>) {
            return key;
        } else if constexpr (std::is_arithmetic_v<K>) {
            return std::to_string(key);
        } else {
            return key.toString();
        }
    }

    std::list<Entry> _entries;
    std::unordered_map<K, typename std::list<Entry>::iterator, Hash, Equal> _index;
};

}  // namespace platform
