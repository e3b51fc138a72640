#pragma once

#include <chrono>

namespace vexo {

/// A value from 0 (released) to 1 (pressed) that eases out towards its target over a fixed
/// duration. Time comes from the caller, so the curve is checked on a virtual clock.
class VexoPressAnimation {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit VexoPressAnimation(std::chrono::duration<double> duration) : duration_(duration) {}

    /// Starts moving from the value at `now` towards `target`.
    void setTarget(double target, TimePoint now);
    double value(TimePoint now) const;
    double target() const { return to_; }
    bool isRunning(TimePoint now) const;

    /// The ease-out curve (cubic Bézier 0, 0, 0.58, 1) at a progress from 0 to 1.
    static double easeOut(double progress);

private:
    std::chrono::duration<double> duration_;
    double from_ = 0;
    double to_ = 0;
    TimePoint start_{};
};

}  // namespace vexo
