#include "pine/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace pine;

// Every part runs once and run() returns only when all are done, for any pool size, and over
// many short runs back to back of changing sizes (a worker woken late must not take a part of
// the next run).
TEST(WorkerPool, RunsEveryPartOnceBeforeReturning) {
    for (unsigned threads : {1u, 2u, 4u}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        for (int round = 0; round < 400; ++round) {
            const int parts = round % 7 == 0 ? 1 : 1 + round % 13 * 5;
            std::vector<std::atomic<int>> ran(static_cast<std::size_t>(parts));
            pool.run(parts, [&](int i) { ran[static_cast<std::size_t>(i)].fetch_add(1); });
            int wrong = 0;
            for (const auto& r : ran) wrong += r.load() != 1;
            ASSERT_EQ(wrong, 0) << "round " << round << ", " << parts << " parts";
        }
    }
}

// The work is shared between threads, the caller's among them.
TEST(WorkerPool, SharesThePartsBetweenThreads) {
    WorkerPool pool(3);
    std::mutex mutex;
    std::set<std::thread::id> seen;
    std::atomic<int> waiting{0};
    pool.run(3, [&](int) {
        // Each part waits for the others, so that three threads must hold one each.
        waiting.fetch_add(1);
        while (waiting.load() < 3) std::this_thread::yield();
        std::lock_guard lock(mutex);
        seen.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(std::this_thread::get_id()), 1u);
}

// A run inside a part, and runs from two threads at once, finish without waiting on each other.
TEST(WorkerPool, NestedAndConcurrentRunsFinish) {
    WorkerPool pool(2);
    std::atomic<int> inner{0};
    pool.run(4, [&](int) { pool.run(5, [&](int) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 20);
    std::atomic<int> total{0};
    std::thread other([&] {
        for (int i = 0; i < 200; ++i) pool.run(3, [&](int) { total.fetch_add(1); });
    });
    for (int i = 0; i < 200; ++i) pool.run(3, [&](int) { total.fetch_add(1); });
    other.join();
    EXPECT_EQ(total.load(), 1200);
    pool.run(0, [&](int) { total.fetch_add(1); });
    EXPECT_EQ(total.load(), 1200);
}

// A part that throws, whether on a worker or on the caller, reaches the caller of run(); the pool
// then runs later jobs on all its threads as before.
TEST(WorkerPool, AThrowingPartIsReportedAndThePoolKeepsWorking) {
    WorkerPool pool(3);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        const int failing = round % 6;
        EXPECT_THROW(pool.run(6,
                              [&](int i) {
                                  if (i == failing) throw std::runtime_error("part failed");
                              }),
                     std::runtime_error);
    }
    std::mutex mutex;
    std::set<std::thread::id> seen;
    std::atomic<int> waiting{0};
    pool.run(3, [&](int) {
        waiting.fetch_add(1);
        while (waiting.load() < 3) std::this_thread::yield();
        std::lock_guard lock(mutex);
        seen.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_THROW(pool.run(1, [](int) { throw std::logic_error("alone"); }), std::logic_error);
}

// Posted tasks run on a worker, never on the caller, without holding up the runs given
// meanwhile; a pool without workers takes none, and one going away still runs what was queued.
TEST(WorkerPool, PostedTasksRunBesideRuns) {
    EXPECT_FALSE(WorkerPool(1).post([] {}));
    std::atomic<int> ran{0};
    // What the tasks touch outlives the pool: its end runs what is still queued.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> onCaller{false};
    {
        WorkerPool pool(2);
        for (int round = 0; round < 200; ++round) {
            ASSERT_TRUE(pool.post([&] {
                onCaller = onCaller || std::this_thread::get_id() == caller;
                ran.fetch_add(1);
            }));
            std::atomic<int> parts{0};
            pool.run(4, [&](int) { parts.fetch_add(1); });
            ASSERT_EQ(parts.load(), 4) << "round " << round;
        }
        EXPECT_FALSE(onCaller.load());  // the pool's end may run the rest on this thread
    }
    EXPECT_EQ(ran.load(), 200);
}
