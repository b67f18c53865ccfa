#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A fixed set of threads that run the tasks 0 .. count - 1 of one job at a time; the caller
// runs tasks too and returns once every task has finished. The threads live as long as the
// pool, so a frame pays no thread start-up.
class WorkerPool {
public:
    // A pool of `threads` threads in all, the caller's included (at least 1).
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(_workers.size()) + 1; }
    // Runs task(i) for every i in 0 .. count - 1, each exactly once, spread over the threads.
    void run(int count, const std::function<void(int)>& task);

private:
    void workerLoop();
    // Takes and runs tasks of the current job until none is left.
    void drainTasks();

    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    const std::function<void(int)>* _task = nullptr;
    int _count = 0;
    int _next = 0;        // the next task to hand out
    int _unfinished = 0;  // tasks handed out or waiting, not yet finished
    std::uint64_t _job = 0;
    bool _stopping = false;
};

}  // namespace platform
