/*
 * Keeps observers and posts in one State shared through a pointer and guarded by its mutex; each
 * Observation holds only a weak pointer to it, so cancelling after the center is gone does
 * nothing.
 */
#include "Platform/DistributedNotificationCenter/FakeDistributedNotificationCenter.hpp"

#include <algorithm>

namespace vexo::platform {

FakeDistributedNotificationCenter::FakeDistributedNotificationCenter() : state_(std::make_shared<State>()) {}

void FakeDistributedNotificationCenter::post(const std::string& name, const std::string& object) {
    // Handlers are copied under the lock and called after it is released, so a handler may post or
    // cancel without deadlocking; the shared pointers keep a handler alive even if it is removed
    // mid-delivery.
    std::vector<std::shared_ptr<Handler>> handlers;
    {
        std::lock_guard lock(state_->mutex);
        state_->posted.push_back({name, object});
        for (const auto& observer : state_->observers) {
            if (observer.name == name) handlers.push_back(observer.handler);
        }
    }
    for (const auto& handler : handlers) (*handler)(name, object);
}

DistributedNotificationCenter::Observation FakeDistributedNotificationCenter::addObserver(const std::string& name,
                                                                                          Handler handler) {
    std::lock_guard lock(state_->mutex);
    // Ids start at 1 and only grow, so each cancel removes exactly its own entry.
    const auto id = state_->nextId++;
    state_->observers.push_back({id, name, std::make_shared<Handler>(std::move(handler))});
    return Observation([weak = std::weak_ptr<State>(state_), id] {
        if (auto state = weak.lock()) {
            std::lock_guard stateLock(state->mutex);
            std::erase_if(state->observers, [id](const Observer& o) { return o.id == id; });
        }
    });
}

std::vector<FakeDistributedNotificationCenter::Posted> FakeDistributedNotificationCenter::posted() const {
    std::lock_guard lock(state_->mutex);
    return state_->posted;
}

}  // namespace vexo::platform
