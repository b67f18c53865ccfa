#pragma once

#include <cstdint>
#include <string>

namespace platform {

// How much memory the program uses.
class Memory {
public:
    // Resident bytes of this process; 0 when the system does not tell.
    static std::uint64_t inUse();
    // The same from the text of a statm file ("size resident shared ..." in pages).
    static std::uint64_t parseStatm(const std::string& text, long pageSize);
};

}  // namespace platform
