#pragma once

namespace platform {

// DYNAMIC fields are changed by code only; INPUT fields also take the user's typing.
struct TextFieldType {
    static constexpr const char* DYNAMIC = "dynamic";
    static constexpr const char* INPUT = "input";
};

}  // namespace platform
