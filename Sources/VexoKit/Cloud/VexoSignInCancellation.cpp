/*
 * Cancellation is one-way. The first cancel sets the flag under the lock, then, outside the lock,
 * wakes the waiters, cancels the requests and cancels every attached signal still alive; later
 * calls return at once.
 */
#include "VexoKit/Cloud/VexoSignInCancellation.hpp"

namespace vexo {

void VexoSignInCancellation::cancel() {
    std::vector<std::weak_ptr<VexoLoopbackCancelSignal>> signals;
    {
        std::lock_guard guard(lock_);
        if (cancelled_) return;
        cancelled_ = true;
        // Copied so the signals are cancelled without holding the lock. A signal attached after
        // this point sees the flag and is cancelled at once.
        signals = signals_;
    }
    cancelledCondition_.notify_all();
    requests_.cancel();
    for (const auto& weak : signals) {
        if (auto signal = weak.lock()) signal->cancel();
    }
}

bool VexoSignInCancellation::isCancelled() const {
    std::lock_guard guard(lock_);
    return cancelled_;
}

void VexoSignInCancellation::attach(const std::shared_ptr<VexoLoopbackCancelSignal>& signal) const {
    {
        std::lock_guard guard(lock_);
        if (!cancelled_) {
            signals_.push_back(signal);
            return;
        }
    }
    signal->cancel();
}

bool VexoSignInCancellation::waitFor(std::chrono::milliseconds duration) const {
    std::unique_lock guard(lock_);
    return !cancelledCondition_.wait_for(guard, duration, [this] { return cancelled_; });
}

}  // namespace vexo
