#pragma once

namespace vexo::platform {

/// The system's power-source estimates.
class PowerSources {
public:
    /// No estimate yet (the system is still measuring).
    static constexpr double kTimeRemainingUnknown = -1.0;
    /// Running from external power: the battery is not being drained.
    static constexpr double kTimeRemainingUnlimited = -2.0;

    virtual ~PowerSources() = default;

    /// Seconds of battery time left at the present drain, or a negative value when there is none.
    virtual double timeRemainingEstimate() const = 0;
};

}  // namespace vexo::platform
