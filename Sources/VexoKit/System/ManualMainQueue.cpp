#include "VexoKit/System/ManualMainQueue.hpp"

#include <utility>

namespace vexo {

void ManualMainQueue::post(std::function<void()> job) {
    {
        std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
    }
    posted_.notify_all();
}

std::size_t ManualMainQueue::drain() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard guard(lock_);
            if (jobs_.empty()) return ran;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The lock is free while the job runs, so the job may post again.
        if (job) job();
        ++ran;
    }
}

std::size_t ManualMainQueue::pendingCount() const {
    std::lock_guard guard(lock_);
    return jobs_.size();
}

bool ManualMainQueue::waitForJob(std::chrono::milliseconds timeout) const {
    std::unique_lock guard(lock_);
    return posted_.wait_for(guard, timeout, [this] { return !jobs_.empty(); });
}

}  // namespace vexo
