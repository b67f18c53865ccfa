#include "platform/runtime/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/UnderProcessLimit.h"

using platform::WorkerPool;

namespace {

void waitFor(const std::atomic<bool>& flag) {
    while (!flag.load()) std::this_thread::yield();
}

// One call of run on a pool of `threads` threads with `threads` + 1 tasks, laid out so that the
// order of the throws is known. The first `threads` tasks meet at a barrier, so each thread
// holds one of them. Then the chosen task (on the calling thread, or on a worker) throws "first"
// at once; the others wait until the last task has started, which only the chosen task's
// thread is free to take, after its exception was caught. Then the others throw "later", after
// a pause that a call returning early would not wait for.
struct ThrowingJob {
    int threads;
    bool throwOnCaller;
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> atBarrier{0};
    std::atomic<bool> chosenTaken{false};
    std::atomic<bool> lastStarted{false};
    std::atomic<int> started{0};
    std::atomic<int> ended{0};

    ThrowingJob(int threadCount, bool onCaller) : threads(threadCount), throwOnCaller(onCaller) {}

    void task(int i) {
        ++started;
        struct End {
            std::atomic<int>& ended;
            ~End() { ++ended; }
        } end{ended};
        if (i == threads) {
            lastStarted = true;
            return;
        }
        ++atBarrier;
        while (atBarrier.load() < threads) std::this_thread::yield();
        const bool onCaller = std::this_thread::get_id() == caller;
        if (onCaller == throwOnCaller && !chosenTaken.exchange(true))
            throw std::runtime_error("first");
        waitFor(lastStarted);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        throw std::runtime_error("later");
    }
};

// Starts real threads, but refuses the one numbered `refused` (from 0) and every one after, as a
// system at its process limit does.
WorkerPool::ThreadStarter refusingFrom(int refused) {
    auto started = std::make_shared<int>(0);
    return [started, refused](std::function<void()> body) {
        if ((*started)++ >= refused) throw std::system_error(EAGAIN, std::generic_category());
        return std::thread(std::move(body));
    };
}

// Runs three jobs of 50 tasks; the tasks that did not run exactly three times, and how many
// threads ran any.
struct Tally {
    int missed = 0;
    std::size_t threadsSeen = 0;
};
Tally runJobs(WorkerPool& pool) {
    std::vector<std::atomic<int>> runs(50);
    std::mutex mutex;
    std::set<std::thread::id> seen;
    for (int job = 0; job < 3; ++job)
        pool.run(50, [&](int i) {
            ++runs[static_cast<std::size_t>(i)];
            const std::lock_guard<std::mutex> lock(mutex);
            seen.insert(std::this_thread::get_id());
        });
    Tally tally;
    for (const auto& n : runs) tally.missed += n.load() != 3;
    tally.threadsSeen = seen.size();
    return tally;
}

}  // namespace

// A thread the system will not make leaves the pool with those it made: it runs every task on
// them, says why the rest are missing, and ends without waiting for a thread that never was.
TEST(WorkerPoolTest, AThreadThatCannotBeStartedLeavesThePoolWithTheOthers) {
    const struct {
        int asked;
        int refusedFrom;  // the first worker the system refuses
        int threads;
        const char* failure;
    } cases[] = {
        {2, 0, 1, "Resource temporarily unavailable"},
        {6, 0, 1, "Resource temporarily unavailable"},
        {6, 1, 2, "Resource temporarily unavailable"},
        {6, 3, 4, "Resource temporarily unavailable"},
        {6, 5, 6, ""},  // five workers and the caller: all started
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked) + " asked, refused from " +
                     std::to_string(c.refusedFrom));
        WorkerPool pool(c.asked, refusingFrom(c.refusedFrom));
        EXPECT_EQ(pool.threads(), c.threads);
        EXPECT_EQ(pool.startFailure(), c.failure);
        const Tally tally = runJobs(pool);
        EXPECT_EQ(tally.missed, 0);
        EXPECT_LE(tally.threadsSeen, static_cast<std::size_t>(c.threads));
    }
}

// The same with the system's own refusal: a child process limited to `processes` processes
// and threads (as a container is) asks for six threads.
TEST(WorkerPoolTest, UnderAProcessLimitThePoolDrawsOnTheThreadsItGot) {
    if (!testsupport::childrenMayStartThreads())
        GTEST_SKIP() << "ThreadSanitizer ends a child process that starts a thread";
    for (const int processes : {1, 3}) {
        SCOPED_TRACE(std::to_string(processes) + " processes");
        const testsupport::LimitedRun run = testsupport::underProcessLimit(processes, [] {
            WorkerPool pool(6);
            const Tally tally = runJobs(pool);
            return std::vector<std::string>{std::to_string(pool.threads()), pool.startFailure(),
                                            std::to_string(tally.missed)};
        });
        EXPECT_EQ(run.ending, "") << run.errors;
        EXPECT_EQ(run.answers, (std::vector<std::string>{std::to_string(processes),
                                                         "Resource temporarily unavailable", "0"}))
            << run.errors;
    }
}

TEST(WorkerPoolTest, ATaskThatThrowsEndsTheCallOnlyAfterEveryTaskAndTheFirstExceptionComesOut) {
    const struct {
        int threads;
        bool throwOnCaller;
    } cases[] = {{2, true}, {2, false}, {4, true}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) +
                     (c.throwOnCaller ? " threads, caller" : ", worker"));
        WorkerPool pool(c.threads);
        ThrowingJob job(c.threads, c.throwOnCaller);
        std::string caught;
        try {
            pool.run(c.threads + 1, [&](int i) { job.task(i); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, "first");
        EXPECT_EQ(job.started.load(), c.threads + 1) << "every task ran";
        EXPECT_EQ(job.ended.load(), c.threads + 1) << "run returned before a task ended";

        // The pool is ready for the next call, which neither throws nor sees the old exception.
        std::vector<std::atomic<int>> runs(40);
        for (int round = 0; round < 3; ++round)
            pool.run(40, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
        for (const auto& n : runs) EXPECT_EQ(n.load(), 3);
    }
}

TEST(WorkerPoolTest, AThrowWithoutWorkersStillRunsTheOtherTasks) {
    WorkerPool pool(1);
    std::vector<int> runs(5, 0);
    EXPECT_THROW(pool.run(5,
                          [&](int i) {
                              ++runs[static_cast<std::size_t>(i)];
                              if (i == 1 || i == 3) throw std::logic_error(std::to_string(i));
                          }),
                 std::logic_error);
    EXPECT_EQ(runs, std::vector<int>(5, 1));
    EXPECT_NO_THROW(pool.run(3, [](int) {}));
}

#ifndef NDEBUG
TEST(WorkerPoolDeathTest, RunCalledFromOneOfItsOwnTasksStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            WorkerPool pool(2);
            pool.run(4, [&](int) { pool.run(2, [](int) {}); });
        },
        "internal check failed: .*neither nested nor concurrent");
}

TEST(WorkerPoolDeathTest, RunCalledFromTwoThreadsAtOnceStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            WorkerPool pool(2);
            std::atomic<bool> inside{false};
            std::atomic<bool> never{false};
            std::thread other([&] {
                pool.run(2, [&](int) {
                    inside = true;
                    waitFor(never);
                });
            });
            waitFor(inside);
            pool.run(1, [](int) {});  // aborts here, while the other call holds the pool
            never = true;
            other.join();
        },
        "internal check failed: .*neither nested nor concurrent");
}
#endif
