#include "platform/runtime/KeyedHash.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>

namespace platform {

// Sixteen bytes from getrandom(); should the kernel not offer it (or a sandbox refuse it),
// random_device and the clock still give a key no input file can know in advance.
SipHash13::Key KeyedHash::drawKey() noexcept {
    SipHash13::Key key;
    auto* bytes = reinterpret_cast<unsigned char*>(&key);
    std::size_t filled = 0;
    while (filled < sizeof key) {
        ssize_t got = ::getrandom(bytes + filled, sizeof key - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            break;
        }
    }
    if (filled == sizeof key) return key;
    try {
        std::random_device device;
        key.k0 ^= (std::uint64_t{device()} << 32) ^ device();
        key.k1 ^= (std::uint64_t{device()} << 32) ^ device();
    } catch (...) {
        // Only the clock is left.
    }
    key.k0 ^= static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    key.k1 ^= reinterpret_cast<std::uintptr_t>(&key);
    return key;
}

}  // namespace platform
