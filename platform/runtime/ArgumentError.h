#pragma once

#include <string>

#include "platform/runtime/Error.h"

namespace platform {

// A function refusing the arguments it was called with. A wrong number of arguments has the
// error id WRONG_ARGUMENT_COUNT and carries the number the function takes, so that a caller
// can retry with fewer arguments without reading the message.
class ArgumentError : public Error {
public:
    static constexpr int WRONG_ARGUMENT_COUNT = 1063;

    ArgumentError(const std::string& message, int errorID, int expectedCount = -1)
        : Error(message), errorID(errorID), expectedCount(expectedCount) {}

    int errorID;
    // The number of arguments the function takes; -1 when the error is not about the count.
    int expectedCount;
};

}  // namespace platform
