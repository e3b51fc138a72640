#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/DistributedNotificationCenter/DistributedNotificationCenter.hpp"

namespace vexo::platform {

/// In-process stand-in for tests: records every post and delivers it synchronously, on the
/// posting thread, to the observers of its name in the order they registered.
class FakeDistributedNotificationCenter : public DistributedNotificationCenter {
public:
    struct Posted {
        std::string name;
        std::string object;
        bool operator==(const Posted&) const = default;
    };

    FakeDistributedNotificationCenter();

    void post(const std::string& name, const std::string& object) override;
    [[nodiscard]] Observation addObserver(const std::string& name, Handler handler) override;

    /// Every notification posted so far, oldest first.
    std::vector<Posted> posted() const;

private:
    struct Observer {
        std::uint64_t id;
        std::string name;
        std::shared_ptr<Handler> handler;
    };
    struct State {
        mutable std::mutex mutex;
        std::uint64_t nextId = 1;
        std::vector<Observer> observers;
        std::vector<Posted> posted;
    };
    std::shared_ptr<State> state_;
};

}  // namespace vexo::platform
