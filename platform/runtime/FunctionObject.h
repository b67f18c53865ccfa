#pragma once

#include <string>

#include "platform/runtime/Dynamic.h"

namespace platform {

// The holder of a Dynamic function value, so function values are shared like other references.
class FunctionObject : public Object {
public:
    explicit FunctionObject(DynamicFunction fn) : fn(std::move(fn)) {}
    std::string toString() const override { return "<function>"; }

    DynamicFunction fn;
};

}  // namespace platform
