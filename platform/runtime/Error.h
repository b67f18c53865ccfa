#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A failure carrying the system's own message text (what() is exactly that text).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// Treating a value as an instance of a class it does not belong to.
class InvalidCast : public Error {
public:
    static constexpr const char* TEXT = "Invalid Cast";
    InvalidCast() : Error(TEXT) {}
};

// Reaching a member through a null object reference.
class NullObjectReference : public Error {
public:
    static constexpr const char* TEXT = "Null Object Reference";
    NullObjectReference() : Error(TEXT) {}
};

// Raises NullObjectReference. Out of line and cold, so that the check at each dereference stays
// one compare and a branch that is predicted not taken.
[[noreturn, gnu::cold, gnu::noinline]] void throwNullObjectReference();

}  // namespace platform
