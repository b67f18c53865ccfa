/*
 * Runs the indexed tasks of one job at a time on persistent threads plus the caller. run publishes
 * the task under the mutex and increments _job. Sleeping workers see the new job number and join
 * the caller in drainTasks, which hands out indices one at a time and counts completions. The
 * caller then waits on _done until every task has finished.
 */
#include "platform/display/WorkerPool.h"

#include <algorithm>

#include "platform/runtime/Assert.h"

namespace platform {

WorkerPool::WorkerPool(int threads) {
    // Counts from 1 because the calling thread is the last one; a request for one thread or fewer
    // starts none.
    for (int i = 1; i < std::max(threads, 1); ++i) _workers.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) worker.join();
}

void WorkerPool::run(int count, const std::function<void(int)>& task) {
    if (count <= 0) return;
    // With no workers or a single task, everything runs inline without touching the mutex.
    if (_workers.empty() || count == 1) {
        for (int i = 0; i < count; ++i) task(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        KS_ASSERT(!_task);  // one job at a time: a task may not start another on its own pool
        _task = &task;
        _count = count;
        _next = 0;
        _unfinished = count;
        ++_job;
    }
    _wake.notify_all();
    drainTasks();
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [this] { return _unfinished == 0; });
    _task = nullptr;
}

void WorkerPool::drainTasks() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (_task && _next < _count) {
        const int index = _next++;
        const std::function<void(int)>& task = *_task;
        // The lock is released while the task runs, so other threads can take indices meanwhile.
        lock.unlock();
        task(index);
        lock.lock();
        KS_ASSERT(_unfinished > 0);
        if (--_unfinished == 0) _done.notify_all();
    }
}

void WorkerPool::workerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(_mutex);
            // Waits for a new job number instead of a flag, so a worker that wakes after a job has
            // ended finds nothing to take and returns to waiting.
            _wake.wait(lock, [&] { return _stopping || _job != seen; });
            if (_stopping) return;
            seen = _job;
        }
        drainTasks();
    }
}

}  // namespace platform
