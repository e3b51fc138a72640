#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "VexoKit/System/MainQueue.hpp"

namespace vexo {

/// A main queue whose thread is whoever calls `drain`: posted jobs wait until then. Safe to post
/// from any thread.
class ManualMainQueue final : public MainQueue {
public:
    void post(std::function<void()> job) override;

    /// Runs the waiting jobs in posting order, also those they post themselves, until none is
    /// left; returns how many ran.
    std::size_t drain();
    std::size_t pendingCount() const;
    /// Blocks until a job waits or `timeout` has passed; true when one waits.
    bool waitForJob(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex lock_;
    mutable std::condition_variable posted_;
    std::deque<std::function<void()>> jobs_;
};

}  // namespace vexo
