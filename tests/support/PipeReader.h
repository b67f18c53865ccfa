#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace testsupport {

// The read end of a pipe in the file system (made with mkfifo), opened at once without waiting
// for a writer, so that a writer that refuses a pipe nobody reads finds a reader; closed when
// the object goes.
class PipeReader {
public:
    explicit PipeReader(const std::filesystem::path& pipe);
    ~PipeReader();
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    bool isOpen() const { return _fd >= 0; }
    void close();
    // Reads until `bytes` have come, waiting for a writer to appear; less on a read error or
    // when no data comes for long (a writer that never appears).
    std::string take(std::size_t bytes);

private:
    int _fd;
};

}  // namespace testsupport
