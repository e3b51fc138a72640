/*
 * Returns whatever time estimate a test last set, so code that reads PowerSources can be driven
 * through chosen values.
 */
#pragma once

#include "Platform/PowerSources/PowerSources.hpp"

namespace vexo::platform {

/// Scripted power-source estimate for tests.
class FakePowerSources final : public PowerSources {
public:
    // Starts at the unknown value until a test sets one.
    explicit FakePowerSources(double seconds = kTimeRemainingUnknown) : seconds_(seconds) {}
    void setTimeRemainingEstimate(double seconds) { seconds_ = seconds; }
    double timeRemainingEstimate() const override { return seconds_; }

private:
    double seconds_;
};

}  // namespace vexo::platform
