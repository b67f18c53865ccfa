#pragma once

#include "platform/runtime/Object.h"

namespace kestrel {

// Sort orders and comparisons in the form group sorting expects: told the order and two items,
// a comparison answers `order` when the first goes first in ascending order, -order for the
// reverse, 0 otherwise.
class KsSort : public platform::Object {
public:
    // Makes the static functions reachable by name; run once by the boot.
    static void registerClass();

    static constexpr int ASCENDING = -1;
    static constexpr int DESCENDING = 1;

    // By the objects' y (any type with a `y` member).
    template <typename A, typename B>
    static int byY(int order, const A& a, const B& b) {
        return byValues(order, a->y, b->y);
    }
    static int byValues(int order, double value1, double value2) {
        if (value1 < value2) return order;
        if (value1 > value2) return -order;
        return 0;
    }
};

}  // namespace kestrel
