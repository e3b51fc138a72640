#pragma once

#include <atomic>

#include "Platform/ClockSynchronisation/ClockSynchronisation.hpp"

namespace vexo::platform {

/// A synchronisation state set by the test (unsynchronised until it says otherwise).
class FakeClockSynchronisation final : public ClockSynchronisation {
public:
    explicit FakeClockSynchronisation(bool synchronised = false) : synchronised_(synchronised) {}
    void setSynchronised(bool synchronised) { synchronised_ = synchronised; }
    bool isWallClockSynchronised() override { return synchronised_; }

private:
    std::atomic<bool> synchronised_;
};

}  // namespace vexo::platform
