#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "VexoKit/Cloud/HTTPCancellation.hpp"
#include "VexoKit/Cloud/VexoLoopbackCancelSignal.hpp"

namespace vexo {

/// Cancels one sign-in flow from any thread: its requests, its wait for the browser's callback
/// and its waits between polls all end at once.
class VexoSignInCancellation {
public:
    void cancel();
    bool isCancelled() const;

    /// The cancellation of the flow's requests.
    const HTTPCancellation& requests() const { return requests_; }
    /// Cancels `signal` with the flow (at once when the flow is cancelled already).
    void attach(const std::shared_ptr<VexoLoopbackCancelSignal>& signal) const;
    /// Waits `duration`; false when the flow is cancelled before or during the wait.
    bool waitFor(std::chrono::milliseconds duration) const;

private:
    mutable std::mutex lock_;
    mutable std::condition_variable cancelledCondition_;
    bool cancelled_ = false;
    HTTPCancellation requests_;
    mutable std::vector<std::weak_ptr<VexoLoopbackCancelSignal>> signals_;
};

}  // namespace vexo
