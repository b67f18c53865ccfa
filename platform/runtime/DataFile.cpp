#include "platform/runtime/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace platform {

namespace {

// The system's reason for a failed call, as the rest of a sentence ("permission denied").
std::string systemReason(int error) {
    if (error == ENOENT) return DataFile::NO_SUCH_FILE;
    std::string reason = std::strerror(error);
    if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(reason[0]));
    return reason;
}

std::string tooLarge(std::size_t maxBytes) {
    return "is larger than " + DataFile::sizeInWords(maxBytes);
}

}  // namespace

DataFile::DataFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        _problem = systemReason(errno);
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) _problem = systemReason(errno);
    else if (S_ISDIR(info.st_mode)) _problem = IS_DIRECTORY;
    else if (!S_ISREG(info.st_mode)) _problem = NOT_REGULAR;
    if (!_problem.empty()) {
        ::close(fd);
        return;
    }
    // A regular file never waits; reads are plain reads from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    _descriptor = fd;
    _size = info.st_size;
    _modified =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

DataFile::~DataFile() { close(); }

DataFile::DataFile(DataFile&& other) noexcept
    : _descriptor(std::exchange(other._descriptor, -1)),
      _size(other._size),
      _modified(other._modified),
      _problem(std::move(other._problem)) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
    if (this != &other) {
        close();
        _descriptor = std::exchange(other._descriptor, -1);
        _size = other._size;
        _modified = other._modified;
        _problem = std::move(other._problem);
    }
    return *this;
}

void DataFile::close() {
    if (_descriptor >= 0) ::close(_descriptor);
    _descriptor = -1;
}

std::size_t DataFile::read(void* destination, std::size_t count) {
    if (!isOpen()) return 0;
    auto* to = static_cast<std::uint8_t*>(destination);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(_descriptor, to + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) _problem = systemReason(errno);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool DataFile::seek(std::int64_t offset) {
    return isOpen() && offset >= 0 && ::lseek(_descriptor, offset, SEEK_SET) == offset;
}

std::int64_t DataFile::tell() const {
    return isOpen() ? static_cast<std::int64_t>(::lseek(_descriptor, 0, SEEK_CUR)) : -1;
}

std::optional<std::vector<std::uint8_t>> DataFile::readRest(std::size_t maxBytes) {
    if (!isOpen()) return std::nullopt;
    maxBytes = std::min<std::size_t>(maxBytes, SIZE_MAX / 2);  // room for the byte beyond
    const std::int64_t at = tell();
    const std::uint64_t expected =
        at >= 0 && _size > at ? static_cast<std::uint64_t>(_size - at) : 0;
    if (expected > maxBytes) {
        _problem = tooLarge(maxBytes);
        return std::nullopt;
    }
    try {
        // One more byte than expected shows whether the file grew since it was opened.
        std::vector<std::uint8_t> bytes(expected + 1);
        std::size_t filled = read(bytes.data(), bytes.size());
        while (filled == bytes.size() && _problem.empty()) {
            if (bytes.size() > maxBytes) {
                _problem = tooLarge(maxBytes);
                return std::nullopt;
            }
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, maxBytes + 1));
            filled += read(bytes.data() + filled, bytes.size() - filled);
        }
        if (!_problem.empty()) return std::nullopt;
        bytes.resize(filled);
        return bytes;
    } catch (const std::bad_alloc&) {
        _problem = "there is not enough memory to read its " + sizeInWords(expected);
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> DataFile::readWhole(const std::string& path,
                                                             std::size_t maxBytes,
                                                             std::string& problem) {
    DataFile file(path);
    std::optional<std::vector<std::uint8_t>> bytes = file.readRest(maxBytes);
    problem = file.problem();
    return bytes;
}

std::string DataFile::sizeInWords(std::uint64_t bytes) {
    constexpr std::uint64_t MIB = 1 << 20;
    if (bytes >= MIB && bytes % MIB == 0) return std::to_string(bytes / MIB) + " MiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace platform
