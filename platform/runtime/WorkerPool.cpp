#include "platform/runtime/WorkerPool.h"

#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>
#include <utility>

#include "platform/runtime/Assert.h"

namespace platform {

namespace {

// How long a thread keeps looking for work before it sleeps: longer than the gap between a
// frame's jobs, far shorter than the gap between frames.
constexpr auto kSpin = std::chrono::microseconds(200);

// Marks a call of run as under way for its whole length, however it ends.
class RunningMark {
public:
    explicit RunningMark(std::atomic<bool>& running) : _running(running) {
        const bool alreadyRunning = _running.exchange(true, std::memory_order_acq_rel);
        // Nested in one of its own tasks or made from a second thread: the job in flight
        // would be replaced under its workers.
        KS_ASSERT(!alreadyRunning && "WorkerPool::run is neither nested nor concurrent");
    }
    ~RunningMark() { _running.store(false, std::memory_order_release); }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    std::atomic<bool>& _running;
};

}  // namespace

WorkerPool::WorkerPool(int threads, const ThreadStarter& start) {
    const int workers = std::max(threads, 1) - 1;
    // Reserved first, so that keeping a started worker cannot fail.
    _workers.reserve(static_cast<std::size_t>(workers));
    try {
        for (int i = 0; i < workers; ++i) {
            // A thread the system does not make (a process limit, no memory for its stack or
            // its state) ends the starting: the ones made will do.
            try {
                _workers.push_back(start([this] { workerLoop(); }));
            } catch (const std::system_error& refused) {
                _startFailure = refused.code().message();
                break;
            } catch (const std::bad_alloc&) {
                _startFailure = "not enough memory to start a thread";
                break;
            }
        }
    } catch (...) {
        // The members that the started workers wait on are about to go: end those first.
        stopWorkers();
        throw;
    }
}

std::thread WorkerPool::startThread(std::function<void()> body) {
    return std::thread(std::move(body));
}

WorkerPool::~WorkerPool() { stopWorkers(); }

void WorkerPool::stopWorkers() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers)
        if (worker.joinable()) worker.join();
    _workers.clear();
}

void WorkerPool::run(int count, const std::function<void(int)>& task) {
    const RunningMark running(_running);
    if (count <= 0) return;
    if (_workers.empty() || count == 1) {
        for (int i = 0; i < count; ++i) runTask(task, i);
    } else {
        for (int first = 0; first < count; first += kMaxTasksPerJob)
            runJob(first, std::min(count - first, kMaxTasksPerJob), task);
    }
    rethrowFailure();
}

void WorkerPool::runTask(const std::function<void(int)>& task, int index) {
    try {
        task(index);
    } catch (...) {
        const std::lock_guard<std::mutex> lock(_failureMutex);
        if (!_failure) _failure = std::current_exception();
    }
}

void WorkerPool::rethrowFailure() {
    std::exception_ptr failure;
    {
        const std::lock_guard<std::mutex> lock(_failureMutex);
        failure = std::exchange(_failure, nullptr);
    }
    if (failure) std::rethrow_exception(failure);
}

void WorkerPool::runJob(int first, int count, const std::function<void(int)>& task) {
    _task = &task;
    _first = first;
    _unfinished.store(count, std::memory_order_relaxed);
    {
        // Under the lock, so that a thread about to sleep either sees the job or is woken.
        std::lock_guard<std::mutex> lock(_mutex);
        ++_job;
        _ticket.store(Ticket{_job, 0, static_cast<std::uint32_t>(count)}.bits(),
                      std::memory_order_release);
    }
    _wake.notify_all();
    drainTasks(_job);
    await(_done, [this] { return _unfinished.load(std::memory_order_acquire) == 0; });
}

template <class Ready>
void WorkerPool::await(std::condition_variable& signal, Ready ready) {
    const auto giveUp = std::chrono::steady_clock::now() + kSpin;
    for (int round = 0; !ready(); ++round) {
        if (round < 64) {
            _mm_pause();
            continue;
        }
        // Let other threads of this core run meanwhile: one of them may be the one waited for.
        std::this_thread::yield();
        if (std::chrono::steady_clock::now() < giveUp) continue;
        std::unique_lock<std::mutex> lock(_mutex);
        signal.wait(lock, ready);
        return;
    }
}

void WorkerPool::drainTasks(std::uint32_t job) {
    std::uint64_t bits = _ticket.load(std::memory_order_acquire);
    for (;;) {
        const Ticket ticket = Ticket::of(bits);
        if (ticket.job != job || ticket.next >= ticket.count) return;
        Ticket taken = ticket;
        ++taken.next;
        if (!_ticket.compare_exchange_weak(bits, taken.bits(), std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            continue;
        // The job cannot end before this task does, so its task is still the current one. A
        // task that throws is counted as ended too, so the call still waits for all the others.
        runTask(*_task, _first + static_cast<int>(ticket.next));
        const int unfinishedBefore = _unfinished.fetch_sub(1, std::memory_order_acq_rel);
        KS_ASSERT(unfinishedBefore > 0);  // every task of a job is counted down once
        if (unfinishedBefore == 1) {
            { std::lock_guard<std::mutex> lock(_mutex); }
            _done.notify_all();
        }
        bits = _ticket.load(std::memory_order_acquire);
    }
}

void WorkerPool::workerLoop() {
    std::uint32_t seen = 0;
    const auto newJob = [&] {
        return _stopping.load(std::memory_order_acquire) ||
               Ticket::of(_ticket.load(std::memory_order_acquire)).job != seen;
    };
    for (;;) {
        await(_wake, newJob);
        if (_stopping.load(std::memory_order_acquire)) return;
        seen = Ticket::of(_ticket.load(std::memory_order_acquire)).job;
        drainTasks(seen);
    }
}

}  // namespace platform
