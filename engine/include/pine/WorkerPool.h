#pragma once
// A few threads started once and woken for each job, so that splitting a frame's work costs a
// wake-up rather than a thread start. The calling thread works too: run() returns once every
// part is done.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pine {

class WorkerPool {
  public:
    // `threads` counts the caller: a pool of 1 starts no thread and runs everything in run().
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The engine's pool, sized to the cores this process may run on (at most 4), started on
    // first use.
    static WorkerPool& shared();
    static unsigned usableCores();

    unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

    // Runs job(0) ... job(parts - 1), each once, on the workers and this thread, the next free
    // thread taking the next part. Called from inside a job, or while another thread's run is
    // going, it runs every part here instead: nesting never waits on itself.
    void run(int parts, const std::function<void(int)>& job);
    // Queues `task` for a worker to run while no run() needs it; false when the pool has no
    // worker (nothing is queued then). A run waits for a worker's task, so keep tasks short.
    bool post(std::function<void()> task);

  private:
    void workLoop();
    // Takes and runs the parts of run `generation` until none is left.
    void drain(std::uint64_t generation);

    std::mutex runMutex_;  // one run at a time
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;  // the current run's
    std::atomic<int> parts_{0};
    std::uint64_t generation_ = 0;
    // The run's generation (high 32 bits) and its next part, closed when the run ends: a worker
    // woken late never takes a part of a later run.
    std::atomic<std::uint64_t> next_{0};
    std::atomic<int> finished_{0};
    std::atomic<bool> failed_{false};
    std::exception_ptr error_;  // the run's first, under mutex_
    bool stopping_ = false;
    std::deque<std::function<void()>> posted_;  // under mutex_
    std::vector<std::thread> workers_;
};

}  // namespace pine
