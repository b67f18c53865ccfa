#pragma once

#include <optional>

#include "platform/runtime/Convert.h"

namespace platform {

// An unset property reads as null, and null written by name unsets it.
template <typename T>
struct Convert<std::optional<T>> {
    static Dynamic to(const std::optional<T>& v) { return v ? Convert<T>::to(*v) : Dynamic(); }
    static std::optional<T> from(const Dynamic& v) {
        if (v.isNull()) return std::nullopt;
        return Convert<T>::from(v);
    }
};

}  // namespace platform
