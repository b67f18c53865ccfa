/*
 * Opens a path read-only and keeps the descriptor only when it is a regular file, together with
 * the size, modification time in nanoseconds and device/inode identity recorded at open. Failures
 * are not thrown: fail records a Failure kind and a readable problem text for callers to inspect.
 * readRest reads from the current position to the end. It sizes its buffer from the size seen at
 * open and, through readGrowth, reads on in pieces when the file has grown, never more than one
 * byte past a limit. readWhole combines opening and readRest in one call. Moves hand the
 * descriptor over, so only one object closes it.
 */
#include "platform/runtime/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

namespace platform {

namespace {

std::string tooLarge(std::size_t maxBytes) {
    return "is larger than " + DataFile::sizeInWords(maxBytes);
}

std::string notEnoughMemory(std::uint64_t bytes) {
    return "not enough memory to read its " + DataFile::sizeInWords(bytes);
}

}  // namespace

DataFile::DataFile(const std::string& path) {
    // O_NONBLOCK keeps the open of a FIFO or device from waiting; O_NOCTTY stops a terminal from
    // becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved before any later call can overwrite it.
        const int error = errno;
        _kind = PathKind::ofFailedOpen(path, error);
        // A socket path is reported as not a file rather than as unopenable.
        fail(_kind == PathKind::Socket ? Failure::NotAFile : Failure::CannotOpen,
             PathKind::whyNotOpened(path, error));
        return;
    }
    struct stat info {};
    // fstat on the descriptor, not the path, so the checks describe the very file that was opened.
    if (::fstat(fd, &info) != 0) {
        fail(Failure::CannotOpen, PathKind::systemReason(errno));
        ::close(fd);
        return;
    }
    _kind = PathKind::of(info.st_mode);
    // Directories, FIFOs, devices and the like are rejected with their kind's own reason, and the
    // descriptor is closed rather than kept.
    if (_kind != PathKind::RegularFile) {
        fail(Failure::NotAFile, _kind.whyNoFile());
        ::close(fd);
        return;
    }
    // A regular file never waits; reads are plain reads from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    _descriptor = fd;
    _size = info.st_size;
    // Example: 3 seconds and 500 nanoseconds give 3000000500.
    _modified =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    _identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

DataFile::~DataFile() { close(); }

// The source is left holding -1, so its destructor closes nothing.
DataFile::DataFile(DataFile&& other) noexcept
    : _descriptor(std::exchange(other._descriptor, -1)),
      _size(other._size),
      _modified(other._modified),
      _identity(other._identity),
      _problem(std::move(other._problem)),
      _failure(other._failure),
      _kind(other._kind) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
    if (this != &other) {
        // The descriptor this object already holds is closed before it takes the other's.
        close();
        _descriptor = std::exchange(other._descriptor, -1);
        _size = other._size;
        _modified = other._modified;
        _identity = other._identity;
        _problem = std::move(other._problem);
        _failure = other._failure;
        _kind = other._kind;
    }
    return *this;
}

void DataFile::close() {
    if (_descriptor >= 0) ::close(_descriptor);
    _descriptor = -1;
}

void DataFile::fail(Failure failure, std::string problem) {
    _failure = failure;
    _problem = std::move(problem);
}

std::size_t DataFile::read(void* destination, std::size_t count) {
    if (!isOpen()) return 0;
    auto* to = static_cast<std::uint8_t*>(destination);
    std::size_t done = 0;
    // Loops until count bytes arrive, read returns 0 at the end of the file, or an error occurs.
    // Interrupted reads are retried; an error is recorded, and the bytes read so far are still
    // returned.
    while (done < count) {
        const ssize_t got = ::read(_descriptor, to + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(Failure::CannotRead, PathKind::systemReason(errno));
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool DataFile::seek(std::int64_t offset) {
    // lseek returns the new offset, so any other result, or a negative offset, gives false.
    return isOpen() && offset >= 0 && ::lseek(_descriptor, offset, SEEK_SET) == offset;
}

std::int64_t DataFile::tell() const {
    // -1 when not open; a failing lseek also gives -1.
    return isOpen() ? static_cast<std::int64_t>(::lseek(_descriptor, 0, SEEK_CUR)) : -1;
}

std::optional<std::vector<std::uint8_t>> DataFile::readRest(std::size_t maxBytes) {
    if (!isOpen()) return std::nullopt;
    // The clamp keeps expected + 1, and later allowed + 1, from overflowing.
    maxBytes = std::min<std::size_t>(maxBytes, SIZE_MAX / 2);  // room for the byte beyond
    const std::int64_t at = tell();
    // The remaining size as seen at open. It is 0 when the position is unknown or at or past that
    // size.
    const std::uint64_t expected =
        at >= 0 && _size > at ? static_cast<std::uint64_t>(_size - at) : 0;
    // Rejected before anything is allocated.
    if (expected > maxBytes) {
        fail(Failure::TooLarge, tooLarge(maxBytes));
        return std::nullopt;
    }
    try {
        // One byte more than expected shows whether the file grew since it was opened.
        std::vector<std::uint8_t> bytes(expected + 1);
        const std::size_t filled = read(bytes.data(), bytes.size());
        // Any recorded problem, here the read's own, makes the result empty and drops the partial
        // bytes.
        if (!_problem.empty()) return std::nullopt;
        // A short read means the file ended at or before its size at open. Example: size 10 at
        // position 0 gives an 11-byte buffer; 10 bytes arrive, so 10 are returned.
        if (filled < bytes.size()) {
            bytes.resize(filled);
            return bytes;
        }
        // The extra byte was filled, so the file has grown since it was opened.
        if (!readGrowth(bytes, maxBytes)) return std::nullopt;
        return bytes;
    } catch (const std::bad_alloc&) {
        fail(Failure::OutOfMemory, notEnoughMemory(expected));
        return std::nullopt;
    }
}

// The function-try-block catches allocation failures both in the piece loop and in the final
// append. Pieces are gathered first so that bytes is reserved once, at its final size.
bool DataFile::readGrowth(std::vector<std::uint8_t>& bytes, std::size_t maxBytes) try {
    std::vector<std::vector<std::uint8_t>> pieces;
    std::size_t total = bytes.size();
    for (;;) {
        // total counts the byte beyond. Example: with maxBytes 100 and a full 101-byte buffer, the
        // file is too large at once.
        if (total > maxBytes) {
            fail(Failure::TooLarge, tooLarge(maxBytes));
            return false;
        }
        // Never more than one byte past the bound: that byte tells a file over the bound from
        // one that ends there.
        const std::size_t allowed = maxBytes - total;
        // Example: with maxBytes 100 and total 60, allowed is 40 and the piece holds 41 when
        // GROWTH_STEP is larger. Reading all 41 bytes brings total to 101 and fails on the next
        // pass; reading 30 ends the loop.
        std::vector<std::uint8_t> piece(allowed < GROWTH_STEP ? allowed + 1 : GROWTH_STEP);
        const std::size_t got = read(piece.data(), piece.size());
        if (!_problem.empty()) return false;
        total += got;
        // A short piece means the end of the file was reached.
        const bool atTheEnd = got < piece.size();
        piece.resize(got);
        if (got > 0) pieces.push_back(std::move(piece));
        if (atTheEnd) break;
    }
    bytes.reserve(total);
    for (const auto& piece : pieces) bytes.insert(bytes.end(), piece.begin(), piece.end());
    return true;
} catch (const std::bad_alloc&) {
    // The size in the message is an estimate: what had been read plus one more step.
    fail(Failure::OutOfMemory, notEnoughMemory(bytes.size() + GROWTH_STEP));
    return false;
}

std::optional<std::vector<std::uint8_t>> DataFile::readWhole(const std::string& path,
                                                             std::size_t maxBytes,
                                                             std::string& problem) {
    // Reads from the start of the file. The problem is copied out whether opening or reading
    // failed, and the file closes on return.
    DataFile file(path);
    std::optional<std::vector<std::uint8_t>> bytes = file.readRest(maxBytes);
    problem = file.problem();
    return bytes;
}

std::string DataFile::sizeInWords(std::uint64_t bytes) {
    constexpr std::uint64_t MIB = 1 << 20;
    // Example: 2097152 gives "2 MiB", 1500000 gives "1500000 bytes", 1 gives "1 byte".
    if (bytes >= MIB && bytes % MIB == 0) return std::to_string(bytes / MIB) + " MiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace platform
