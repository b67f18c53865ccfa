#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/SipHash.h"

namespace platform {

// The hash of the tables that outside input fills (names and identifiers read from files,
// integer keys of maps read from saved text): SipHash-1-3 under a key drawn at random once per
// process. The standard string hash has no key, and inputs built to share one hash value
// (there are whole families of them, whatever its seed) would pile into one bucket and make
// filling the table quadratic; std::hash of an integer is the integer itself, so multiples of
// the bucket count do the same. Under a secret key neither can be aimed.
//
// Hash values differ from run to run: nothing may depend on the order in which a table keyed
// with it lists its entries. Tables keyed only by names from the program's own code can keep
// std::hash, which is a little faster.
//
// The calls are not declared noexcept on purpose: libstdc++'s tables then keep each key's hash
// beside it, instead of hashing keys again at every step through a bucket and on every rehash.
struct KeyedHash {
    // Lets unordered containers that allow it find a std::string key by a string_view.
    using is_transparent = void;

    std::size_t operator()(std::string_view text) const {
        return SipHash13::hash(processKey(), text.data(), text.size());
    }
    std::size_t operator()(const std::string& text) const {
        return (*this)(std::string_view(text));
    }
    std::size_t operator()(const char* text) const { return (*this)(std::string_view(text)); }
    // Integers (char32_t and bool included) and enumerations, as their 64-bit value: equal
    // values of different widths hash alike.
    template <typename Number,
              typename = std::enable_if_t<std::is_integral_v<Number> || std::is_enum_v<Number>>>
    std::size_t operator()(Number value) const {
        return word(static_cast<std::uint64_t>(value));
    }

    static std::uint64_t word(std::uint64_t value) noexcept {
        return SipHash13::hashWord(processKey(), value);
    }

    // This process's key: from the system's random source the first time it is asked for.
    static const SipHash13::Key& processKey() noexcept {
        static const SipHash13::Key key = drawKey();
        return key;
    }

private:
    static SipHash13::Key drawKey() noexcept;
};

}  // namespace platform
