#pragma once

#include <string>

#include "platform/runtime/OrderedMap.h"

namespace platform {

// The runtime's map with String keys (Dynamic values, insertion order).
class StringMap : public OrderedMap<std::string> {
public:
    using OrderedMap::OrderedMap;
};

}  // namespace platform
