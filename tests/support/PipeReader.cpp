#include "PipeReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace testsupport {

PipeReader::PipeReader(const std::filesystem::path& pipe)
    : _fd(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    // Opened without waiting; read with waiting.
    if (_fd >= 0) ::fcntl(_fd, F_SETFL, ::fcntl(_fd, F_GETFL) & ~O_NONBLOCK);
}

PipeReader::~PipeReader() { close(); }

void PipeReader::close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

std::string PipeReader::take(std::size_t bytes) {
    using Clock = std::chrono::steady_clock;
    // Only a writer that never comes (the code under test broken) takes this long.
    constexpr auto NO_WRITER_GIVE_UP = std::chrono::seconds(20);
    std::string got;
    char buffer[4096];
    auto lastData = Clock::now();
    while (got.size() < bytes) {
        const ssize_t n = ::read(_fd, buffer, std::min(sizeof buffer, bytes - got.size()));
        if (n < 0) break;
        if (n > 0) {
            got.append(buffer, static_cast<std::size_t>(n));
            lastData = Clock::now();
            continue;
        }
        // Nothing, and no writer yet: a pipe without writers reads as its end.
        if (Clock::now() - lastData > NO_WRITER_GIVE_UP) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
}

}  // namespace testsupport
