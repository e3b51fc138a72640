/*
 * Test main queue with two stores. Immediate jobs go into a deque that whoever calls drain runs.
 * Delayed jobs go into an unsorted vector, each stamped with a due time on a virtual clock and a
 * posting sequence number. advance drains, then repeatedly takes the earliest due job, moves the
 * clock to it, runs it unless it is cancelled, and drains again. One mutex guards all state, and
 * jobs run without it.
 */
#include "VexoKit/System/ManualMainQueue.hpp"

#include <algorithm>
#include <utility>

namespace vexo {

void ManualMainQueue::post(std::function<void()> job) {
    {
        std::lock_guard guard(lock_);
        jobs_.push_back(std::move(job));
    }
    // Notified after the lock is released; this wakes waitForJob.
    posted_.notify_all();
}

std::shared_ptr<MainQueue::WorkItem> ManualMainQueue::postAfter(std::chrono::nanoseconds delay,
                                                                std::function<void()> job) {
    auto item = std::make_shared<WorkItem>();
    std::lock_guard guard(lock_);
    // A negative delay is clamped to zero, so the job falls due at the current virtual time and
    // runs on the next advance, even advance(0).
    scheduled_.push_back(Scheduled{now_ + std::max(delay, std::chrono::nanoseconds::zero()), nextOrder_++, item,
                                   std::move(job)});
    return item;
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
    // The predicate returns true at once if a job already waits, and guards against spurious
    // wakeups.
    return posted_.wait_for(guard, timeout, [this] { return !jobs_.empty(); });
}

std::chrono::nanoseconds ManualMainQueue::now() const {
    std::lock_guard guard(lock_);
    return now_;
}

std::size_t ManualMainQueue::advance(std::chrono::nanoseconds by) {
    std::size_t ran = drain();
    std::chrono::nanoseconds target;
    {
        std::lock_guard guard(lock_);
        // The target is fixed before any delayed job runs, so a job posted inside the window still
        // runs in this call. For example, advance(100ms) from 0 runs a job due at 30ms and then
        // the 50ms job it posts, at 80ms.
        target = now_ + std::max(by, std::chrono::nanoseconds::zero());
    }
    for (;;) {
        Scheduled next;
        {
            std::lock_guard guard(lock_);
            auto earliest = std::min_element(scheduled_.begin(), scheduled_.end(), [](const auto& a, const auto& b) {
                // Equal due times are broken by posting order.
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            if (earliest == scheduled_.end() || earliest->due > target) {
                now_ = target;
                return ran;
            }
            next = std::move(*earliest);
            scheduled_.erase(earliest);
            // Due times are never below the clock when posted, so the clock only moves forward.
            now_ = std::max(now_, next.due);
        }
        // A cancelled job has already been removed from scheduled_ above, and is neither run nor
        // counted.
        if (!next.item->isCancelled()) {
            if (next.job) next.job();
            ++ran;
        }
        ran += drain();
    }
}

std::size_t ManualMainQueue::scheduledCount() const {
    std::lock_guard guard(lock_);
    // Cancelled items stay in scheduled_ until advance reaches them, so they are filtered out
    // here.
    return static_cast<std::size_t>(std::count_if(scheduled_.begin(), scheduled_.end(),
                                                  [](const Scheduled& s) { return !s.item->isCancelled(); }));
}

}  // namespace vexo
