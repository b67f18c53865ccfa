#pragma once

#include <cstddef>

#include "platform/runtime/OrderedMap.h"

namespace platform {

// Hash consistent with Dynamic equality: equal numbers hash alike whether Int or Float, strings
// by their text, references by identity, and all functions alike (they compare by Callback
// equality, which has no hash of its own). Numbers and strings, which files can choose, go
// through KeyedHash.
struct DynamicKeyHash {
    std::size_t operator()(const Dynamic& key) const noexcept;
};

// The runtime's map with keys of any kind, objects compared by identity (insertion order).
class ObjectMap : public OrderedMap<Dynamic, DynamicKeyHash> {
public:
    using OrderedMap::OrderedMap;
};

}  // namespace platform
