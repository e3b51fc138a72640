#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace vexo {

/// Cancels requests from any thread. One cancellation may serve several requests; once
/// cancelled it stays cancelled, and a request started with it fails at once.
class HTTPCancellation {
public:
    void cancel();
    bool isCancelled() const;

    /// Called by a running request: `wake` runs (on the cancelling thread) when cancel() is
    /// called while the registration lasts, or at once when already cancelled.
    std::uint64_t addWaker(std::function<void()> wake) const;
    void removeWaker(std::uint64_t id) const;

private:
    mutable std::mutex lock_;
    bool cancelled_ = false;
    mutable std::uint64_t nextId_ = 1;
    mutable std::map<std::uint64_t, std::function<void()>> wakers_;
};

}  // namespace vexo
