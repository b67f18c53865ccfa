#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// A fixed set of threads that run the tasks 0 .. count - 1 of one job at a time; the caller
// runs tasks too and returns once every task has finished. The threads live as long as the
// pool, so a frame pays no thread start-up, and a thread that runs out of work keeps looking
// for the next job for a short while before it sleeps, so that jobs given back to back (a
// frame's plan, then its bands) do not each wait for threads to be woken.
//
// A task may throw: the other tasks still run, `run` returns only once every task has ended
// (the workers never hold a task or its captures past the call), and then it rethrows the first
// exception caught; the pool is ready for the next call. One job runs at a time: calling `run`
// from inside a task, or from two threads at once, is a bug that KS_ASSERT stops.
//
// A thread the system will not make (a process limit reached, no memory for its stack) is not
// an error: the pool works with the threads it could start, the caller's own at least, and
// `threads()` and `startFailure()` tell the owner so.
class WorkerPool {
public:
    // Starts a thread running `body`; throws std::system_error when the system makes none.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;
    // The system's way: a std::thread.
    static std::thread startThread(std::function<void()> body);

    // A pool of `threads` threads in all, the caller's included (at least 1), fewer when the
    // system makes no more. `start` makes each worker (tests make a chosen one fail).
    explicit WorkerPool(int threads, const ThreadStarter& start = startThread);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The threads the pool has, the caller's included: those asked for, unless one could not
    // be started.
    int threads() const { return static_cast<int>(_workers.size()) + 1; }
    // Why the thread that could not be started was refused ("Resource temporarily
    // unavailable", "not enough memory to start a thread"); empty when every thread started.
    const std::string& startFailure() const { return _startFailure; }
    // Runs task(i) for every i in 0 .. count - 1, each exactly once, spread over the threads,
    // and rethrows the first exception a task threw once all have ended.
    void run(int count, const std::function<void(int)>& task);

private:
    // The job's number, the next task to hand out and the job's task count, in one word, so
    // that a thread takes a task with one compare-and-swap and never takes one of a job that
    // has been replaced.
    struct Ticket {
        std::uint32_t job;
        std::uint32_t next, count;  // 16 bits each in the word
        static Ticket of(std::uint64_t bits) {
            return {static_cast<std::uint32_t>(bits >> 32),
                    static_cast<std::uint32_t>(bits >> 16) & 0xFFFFu,
                    static_cast<std::uint32_t>(bits) & 0xFFFFu};
        }
        std::uint64_t bits() const {
            return std::uint64_t{job} << 32 | std::uint64_t{next} << 16 | count;
        }
    };
    static constexpr int kMaxTasksPerJob = 0xFFFF;

    void runJob(int first, int count, const std::function<void(int)>& task);
    // Runs one task, keeping the first exception of the call instead of letting it leave.
    void runTask(const std::function<void(int)>& task, int index);
    // Rethrows the exception kept by runTask, if any, and clears it.
    void rethrowFailure();
    void workerLoop();
    // Wakes every worker to end and waits until all have ended.
    void stopWorkers();
    // Takes and runs tasks of job `job` until none is left.
    void drainTasks(std::uint32_t job);
    // Waits, spinning for a while and then sleeping, until `ready()` holds.
    template <class Ready>
    void await(std::condition_variable& signal, Ready ready);

    std::vector<std::thread> _workers;
    std::string _startFailure;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::atomic<std::uint64_t> _ticket{0};
    std::atomic<int> _unfinished{0};  // tasks of the current job not yet finished
    const std::function<void(int)>* _task = nullptr;
    int _first = 0;  // the task number of the job's task 0
    std::uint32_t _job = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<bool> _running{false};  // a call of run is under way
    std::mutex _failureMutex;
    std::exception_ptr _failure;  // the first exception a task of the current call threw
};

}  // namespace platform
