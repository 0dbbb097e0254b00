#include "pine/WorkerPool.h"

#include <sched.h>

#include <algorithm>
#include <utility>

namespace pine {

namespace {
// True on a pool's worker and on a thread inside run(): a nested run stays on that thread.
thread_local bool tInsideRun = false;

// Marks this thread as inside a run for its scope, however the scope is left.
class InsideRun {
  public:
    InsideRun() : was_(tInsideRun) { tInsideRun = true; }
    ~InsideRun() { tInsideRun = was_; }
    InsideRun(const InsideRun&) = delete;
    InsideRun& operator=(const InsideRun&) = delete;

  private:
    bool was_;
};
}  // namespace

unsigned WorkerPool::usableCores() {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: every job runs on the main thread.
    return 1;
#endif
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cores = static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::clamp(cores, 1u, 4u);
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool(usableCores());
    return pool;
}

WorkerPool::WorkerPool(unsigned threads) {
    // Starts at 1 because the thread calling run does its share.
    for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { workLoop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
    // What was queued still runs, so that whoever queued it does not wait for ever.
    for (auto& task : posted_) task();
}

bool WorkerPool::post(std::function<void()> task) {
    if (workers_.empty()) return false;
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::workLoop() {
    tInsideRun = true;
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen || !posted_.empty(); });
        if (stopping_) return;
        if (generation_ != seen) {  // a run goes before the queued tasks
            seen = generation_;
            lock.unlock();
            drain(seen);
            lock.lock();
            continue;
        }
        std::function<void()> task = std::move(posted_.front());
        posted_.pop_front();
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
    }
}

void WorkerPool::drain(std::uint64_t generation) {
    const std::uint64_t tag = (generation & 0xffffffffu) << 32;
    std::uint64_t v = next_.load();
    for (;;) {
        if ((v & ~0xffffffffull) != tag) return;  // a later run, or none
        const std::uint64_t part = v & 0xffffffffu;
        if (part >= static_cast<std::uint64_t>(parts_.load())) return;
        if (!next_.compare_exchange_weak(v, v + 1)) continue;
        // Taking a part holds the run open, so its job is still there. After a failure the
        // remaining parts are only counted off.
        if (!failed_.load()) {
            try {
                (*job_)(static_cast<int>(part));
            } catch (...) {
                std::lock_guard lock(mutex_);
                if (!error_) error_ = std::current_exception();
                failed_ = true;
            }
        }
        if (finished_.fetch_add(1) + 1 == parts_) {
            std::lock_guard lock(mutex_);
            done_.notify_all();
        }
        v = next_.load();
    }
}

void WorkerPool::run(int parts, const std::function<void(int)>& job) {
    if (parts <= 0) return;
    std::unique_lock runLock(runMutex_, std::defer_lock);
    if (parts == 1 || workers_.empty() || tInsideRun || !runLock.try_lock()) {
        // Here a throw leaves at once, skipping the later parts as a shared run would.
        for (int i = 0; i < parts; ++i) job(i);
        return;
    }
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        parts_ = parts;
        finished_ = 0;
        failed_ = false;
        error_ = nullptr;
        generation = ++generation_;
        next_ = (generation & 0xffffffffu) << 32;
    }
    wake_.notify_all();
    {
        const InsideRun inside;
        drain(generation);
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_.load() == parts_; });
    next_ = (generation & 0xffffffffu) << 32 | 0xffffffffu;
    job_ = nullptr;
    if (std::exception_ptr error = std::exchange(error_, nullptr)) {
        lock.unlock();
        std::rethrow_exception(error);
    }
}

}  // namespace pine
