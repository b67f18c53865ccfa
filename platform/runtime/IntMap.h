#pragma once

#include <cstdint>

#include "platform/runtime/OrderedMap.h"

namespace platform {

// The runtime's map with Int keys (Dynamic values, insertion order).
class IntMap : public OrderedMap<std::int32_t> {
public:
    using OrderedMap::OrderedMap;
};

}  // namespace platform
