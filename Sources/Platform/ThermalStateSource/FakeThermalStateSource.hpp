#pragma once

#include <atomic>

#include "Platform/ThermalStateSource/ThermalStateSource.hpp"

namespace vexo::platform {

/// A thermal state set by the test.
class FakeThermalStateSource : public ThermalStateSource {
public:
    explicit FakeThermalStateSource(int state = 0) : state_(state) {}
    void setState(int state) { state_ = state; }
    int currentState() override { return state_; }

private:
    std::atomic<int> state_;
};

}  // namespace vexo::platform
