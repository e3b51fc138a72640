/*
 * Fans snapshots out to subscribers. One mutex guards the latest snapshot, the subscriber list and
 * the next identifier. `publish` swaps the latest snapshot and copies the subscriber list under
 * the lock, then calls each subscriber outside it.
 */
#include "VexoKesraCore/Services/SampleStream.hpp"

#include <algorithm>

namespace vexo {

SampleStream::SampleStream(HardwareProfile profile) : profile_(std::move(profile)) {}

SampleStream::SubscriptionID SampleStream::subscribe(Subscriber subscriber) {
    std::lock_guard guard(lock_);
    // Identifiers start at 1 and only grow, so one that was removed is never handed out again.
    const SubscriptionID id = nextID_++;
    subscribers_.emplace_back(id, std::make_shared<const Subscriber>(std::move(subscriber)));
    return id;
}

void SampleStream::unsubscribe(SubscriptionID id) {
    std::lock_guard guard(lock_);
    // Erasing drops the stream's reference only. A publish already in progress still holds its own
    // copy and may call this subscriber once more.
    std::erase_if(subscribers_, [id](const auto& entry) { return entry.first == id; });
}

void SampleStream::publish(SystemKesraSnapshot snapshot) {
    auto published = std::make_shared<const SystemKesraSnapshot>(std::move(snapshot));
    std::vector<std::shared_ptr<const Subscriber>> receivers;
    {
        std::lock_guard guard(lock_);
        // The latest snapshot is replaced before any subscriber runs, so `latest()` called from
        // inside a subscriber returns this snapshot.
        latest_ = published;
        receivers.reserve(subscribers_.size());
        for (const auto& entry : subscribers_) receivers.push_back(entry.second);
    }
    // Runs without the lock, on shared copies. Subscribers added during this loop receive only
    // later snapshots.
    for (const auto& receiver : receivers) (*receiver)(profile_, *published);
}

std::shared_ptr<const SystemKesraSnapshot> SampleStream::latest() const {
    std::lock_guard guard(lock_);
    return latest_;
}

}  // namespace vexo
