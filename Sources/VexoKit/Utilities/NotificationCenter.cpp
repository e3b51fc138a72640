/*
 * Keeps a list of observer entries behind one mutex. addObserver appends an entry and returns an
 * Observation that owns it; post copies the matching entries under the lock and calls them with
 * the lock released. Each entry has an atomic active flag, cleared by cancel and checked by post
 * just before each call. Entries point back to the list only weakly, so an Observation may outlive
 * its center.
 */
#include "VexoKit/Utilities/NotificationCenter.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace vexo {

struct NotificationCenter::Observation::Entry {
    std::string name;
    Handler handler;
    std::atomic<bool> active{true};
    // Weak, so cancelling after the center is gone only clears the flag.
    std::weak_ptr<NotificationCenter::State> center;
};

struct NotificationCenter::State {
    std::mutex lock;
    std::vector<std::shared_ptr<Observation::Entry>> entries;

    void remove(const Observation::Entry* entry) {
        std::lock_guard guard(lock);
        std::erase_if(entries, [&](const auto& e) { return e.get() == entry; });
    }
};

// The moved-from observation is left without an entry, so its destructor cancels nothing.
NotificationCenter::Observation::Observation(Observation&& other) noexcept : entry_(std::move(other.entry_)) {}

NotificationCenter::Observation& NotificationCenter::Observation::operator=(Observation&& other) noexcept {
    if (this != &other) {
        // The observation this one held is cancelled before it is replaced.
        cancel();
        entry_ = std::move(other.entry_);
    }
    return *this;
}

void NotificationCenter::Observation::cancel() {
    if (!entry_) return;
    entry_->active.store(false);
    if (auto center = entry_->center.lock()) center->remove(entry_.get());
    entry_.reset();
}

bool NotificationCenter::Observation::isActive() const {
    return entry_ && entry_->active.load();
}

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Observation NotificationCenter::addObserver(std::string name, Handler handler) {
    auto entry = std::make_shared<Observation::Entry>();
    entry->name = std::move(name);
    entry->handler = std::move(handler);
    entry->center = state_;
    {
        std::lock_guard guard(state_->lock);
        state_->entries.push_back(entry);
    }
    Observation observation;
    observation.entry_ = std::move(entry);
    return observation;
}

void NotificationCenter::post(std::string_view name, std::any object) const {
    // The copied shared pointers keep each target alive for the whole post, even if it is
    // cancelled and erased meanwhile.
    std::vector<std::shared_ptr<Observation::Entry>> targets;
    {
        std::lock_guard guard(state_->lock);
        for (const auto& e : state_->entries) {
            if (e->name == name) targets.push_back(e);
        }
    }
    if (targets.empty()) return;
    const Notification notification{std::string(name), std::move(object)};
    for (const auto& e : targets) {
        // An observation cancelled by an earlier observer of this post is skipped.
        if (e->active.load()) e->handler(notification);
    }
}

}  // namespace vexo
