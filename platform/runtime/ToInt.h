#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

// The one Float-to-Int conversion: truncation toward zero, keeping the low 32 bits of values
// outside the Int range (as a 64-bit truncation followed by wrapping would); NaN and the
// infinities give 0. Values beyond 2^63 wrap modulo 2^32 exactly, through fmod.
inline std::int32_t toInt(double value) noexcept {
    if (!std::isfinite(value)) return 0;
    double truncated = std::trunc(value);
    double wrapped = std::fmod(truncated, 4294967296.0);  // exact, keeps the sign
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
}

}  // namespace platform
