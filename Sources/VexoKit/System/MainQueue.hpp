#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace vexo {

/// Work that must run on the application's main thread is posted here. `post` may be called
/// from any thread; the jobs run later, one at a time and in posting order, on the main thread.
/// The application installs a queue bound to its event loop; the tool and tests use
/// ManualMainQueue, which runs its jobs when drained.
class MainQueue {
public:
    /// A job scheduled for later that can still be called off: once cancelled it never runs.
    class WorkItem {
    public:
        void cancel() { cancelled_.store(true); }
        bool isCancelled() const { return cancelled_.load(); }

    private:
        std::atomic<bool> cancelled_{false};
    };

    virtual ~MainQueue();
    virtual void post(std::function<void()> job) = 0;
    /// Runs `job` on the main thread once `delay` has passed (a negative delay counts as none),
    /// unless the returned item is cancelled first. Jobs due at the same time run in posting order.
    virtual std::shared_ptr<WorkItem> postAfter(std::chrono::nanoseconds delay, std::function<void()> job) = 0;
};

}  // namespace vexo
