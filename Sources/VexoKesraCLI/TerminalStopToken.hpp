#pragma once

#include <atomic>

namespace vexo {

/// Ends a running terminal dashboard: its quit key, its SIGINT and SIGTERM handlers, a refused
/// write, another thread or a test request the stop; the loop looks between its 100 ms ticks.
/// Requesting is lock-free, so a signal handler may do it.
class TerminalStopToken {
public:
    void requestStop() noexcept { stopRequested_.store(true, std::memory_order_relaxed); }
    bool stopRequested() const noexcept { return stopRequested_.load(std::memory_order_relaxed); }

private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> stopRequested_{false};
};

}  // namespace vexo
