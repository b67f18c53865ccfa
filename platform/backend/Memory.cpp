/*
 * Reads this process's resident page count from /proc/self/statm and turns it into bytes with the
 * system page size.
 */
#include "platform/backend/Memory.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace platform {

std::uint64_t Memory::parseStatm(const std::string& text, long pageSize) {
    std::istringstream in(text);
    std::uint64_t size = 0, resident = 0;
    // Unreadable text or a non-positive page size gives 0.
    if (!(in >> size >> resident) || pageSize <= 0) return 0;
    return resident * static_cast<std::uint64_t>(pageSize);
}

std::uint64_t Memory::inUse() {
    std::ifstream file("/proc/self/statm");
    std::string line;
    if (!std::getline(file, line)) return 0;
    return parseStatm(line, sysconf(_SC_PAGESIZE));
}

}  // namespace platform
