#include "platform/runtime/AtomicFileTemporary.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>

namespace platform {

namespace {

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM};

// A slot is written only by the thread that claimed it, and read by the handler only once it
// holds a whole name.
enum SlotState : int { FREE, FILLING, NAMED };

struct Slot {
    std::atomic<int> state{FREE};
    char path[PATH_MAX];
};

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots' state");

// Made before main runs (constant initialisation), so a signal never finds it missing.
Slot slots[AtomicFileTemporary::CAPACITY];

void removeTemporariesAndEnd(int signal) {
    const int savedErrno = errno;
    for (Slot& slot : slots)
        if (slot.state.load(std::memory_order_acquire) == NAMED) ::unlink(slot.path);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    // Blocked while this handler runs: it ends the process as soon as the handler returns.
    ::raise(signal);
    errno = savedErrno;
}

bool isDefault(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

// The handler, installed while any name is held, for the signals whose action is the default.
class EndingSignals {
public:
    void hold() {
        const std::lock_guard lock(_mutex);
        if (_holders++ > 0) return;
        for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
            struct sigaction now {};
            _installed[i] = ::sigaction(ENDING_SIGNALS[i], nullptr, &now) == 0 && isDefault(now);
            if (!_installed[i]) continue;
            struct sigaction ours {};
            ours.sa_handler = &removeTemporariesAndEnd;
            sigemptyset(&ours.sa_mask);
            for (const int other : ENDING_SIGNALS) sigaddset(&ours.sa_mask, other);
            ::sigaction(ENDING_SIGNALS[i], &ours, nullptr);
        }
    }

    void release() {
        const std::lock_guard lock(_mutex);
        if (--_holders > 0) return;
        for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
            struct sigaction now {};
            // A handler the program installed since is its own, and stays.
            if (!_installed[i] || ::sigaction(ENDING_SIGNALS[i], nullptr, &now) != 0 ||
                (now.sa_flags & SA_SIGINFO) != 0 || now.sa_handler != &removeTemporariesAndEnd)
                continue;
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            sigemptyset(&byDefault.sa_mask);
            ::sigaction(ENDING_SIGNALS[i], &byDefault, nullptr);
        }
    }

private:
    std::mutex _mutex;
    int _holders = 0;
    bool _installed[std::size(ENDING_SIGNALS)] = {};
};

EndingSignals endingSignals;

std::string temporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const std::string name = std::string(AtomicFileTemporary::PREFIX) + std::to_string(::getpid()) +
                             "-" + std::to_string(counter++);
    return (std::filesystem::path(target).parent_path() / name).string();
}

}  // namespace

AtomicFileTemporary::AtomicFileTemporary(const std::string& target) : _path(temporaryName(target)) {
    if (_path.size() >= PATH_MAX) return;  // no such file can be made
    for (int i = 0; i < CAPACITY && _slot < 0; ++i) {
        int expected = FREE;
        if (!slots[i].state.compare_exchange_strong(expected, FILLING)) continue;
        std::memcpy(slots[i].path, _path.c_str(), _path.size() + 1);
        slots[i].state.store(NAMED, std::memory_order_release);
        _slot = i;
    }
    if (_slot >= 0) endingSignals.hold();
}

AtomicFileTemporary::~AtomicFileTemporary() {
    if (_slot < 0) return;
    slots[_slot].state.store(FREE, std::memory_order_release);
    endingSignals.release();
}

}  // namespace platform
