#pragma once

namespace platform {

// What SharedObject::flush answers.
struct SharedObjectFlushStatus {
    // The data is on disk.
    static constexpr const char* FLUSHED = "flushed";
    // The store waits for the user to grant more space (this store never does).
    static constexpr const char* PENDING = "pending";
};

}  // namespace platform
