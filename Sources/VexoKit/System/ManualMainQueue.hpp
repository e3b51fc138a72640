#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "VexoKit/System/MainQueue.hpp"

namespace vexo {

/// A main queue whose thread is whoever calls `drain`: posted jobs wait until then. Safe to post
/// from any thread. Delayed jobs follow a virtual clock that only `advance` moves, so tests
/// decide exactly when a debounce or a time-out fires.
class ManualMainQueue final : public MainQueue {
public:
    void post(std::function<void()> job) override;
    std::shared_ptr<WorkItem> postAfter(std::chrono::nanoseconds delay, std::function<void()> job) override;

    /// Runs the waiting jobs in posting order, also those they post themselves, until none is
    /// left; returns how many ran. Delayed jobs run only when the virtual clock reaches them.
    std::size_t drain();
    std::size_t pendingCount() const;
    /// Blocks until a job waits or `timeout` has passed; true when one waits.
    bool waitForJob(std::chrono::milliseconds timeout) const;

    /// The virtual clock: time since the queue was made, moved only by `advance`.
    std::chrono::nanoseconds now() const;
    /// Drains, then moves the clock forward by `by` in steps: every delayed job falls due at its
    /// own time (the clock reads that time while it runs) and the queue is drained after each.
    /// Returns how many jobs ran, cancelled ones not counted.
    std::size_t advance(std::chrono::nanoseconds by);
    /// Delayed jobs not yet run and not cancelled.
    std::size_t scheduledCount() const;

private:
    struct Scheduled {
        std::chrono::nanoseconds due{};
        std::uint64_t order = 0;
        std::shared_ptr<WorkItem> item;
        std::function<void()> job;
    };

    mutable std::mutex lock_;
    mutable std::condition_variable posted_;
    std::deque<std::function<void()>> jobs_;
    std::vector<Scheduled> scheduled_;
    std::chrono::nanoseconds now_{};
    std::uint64_t nextOrder_ = 0;
};

}  // namespace vexo
