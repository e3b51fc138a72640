#include "VexoKit/Cloud/HTTPCancellation.hpp"

#include <utility>

namespace vexo {

void HTTPCancellation::cancel() {
    std::lock_guard guard(lock_);
    if (cancelled_) return;
    cancelled_ = true;
    // Wakers only nudge a poll loop; they never call back into this object.
    for (auto& [id, wake] : wakers_) wake();
}

bool HTTPCancellation::isCancelled() const {
    std::lock_guard guard(lock_);
    return cancelled_;
}

std::uint64_t HTTPCancellation::addWaker(std::function<void()> wake) const {
    std::lock_guard guard(lock_);
    if (cancelled_) wake();
    const auto id = nextId_++;
    wakers_.emplace(id, std::move(wake));
    return id;
}

void HTTPCancellation::removeWaker(std::uint64_t id) const {
    std::lock_guard guard(lock_);
    wakers_.erase(id);
}

}  // namespace vexo
