#pragma once

#include "platform/runtime/Dynamic.h"
#include "platform/runtime/Error.h"

namespace platform {

// An exception that carries any value, as a dynamic language lets code throw one.
// Its text (what()) is the value's text, so handlers that only show messages still work.
class ThrownValue : public Error {
public:
    explicit ThrownValue(Dynamic value) : Error(value.toString()), _value(std::move(value)) {}

    const Dynamic& value() const noexcept { return _value; }

private:
    Dynamic _value;
};

}  // namespace platform
