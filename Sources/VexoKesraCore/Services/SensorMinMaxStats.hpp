#pragma once

namespace vexo {

/// The lowest and highest temperature one thermal sensor has shown, in degrees Celsius.
struct SensorMinMaxStats {
    double minCelsius{};
    double maxCelsius{};

    /// Both bounds at `celsius`.
    static SensorMinMaxStats initial(double celsius);

    /// Widens the bounds to take in `celsius`; a value on a bound, or not a number, changes nothing.
    void record(double celsius);

    bool operator==(const SensorMinMaxStats&) const = default;
};

}  // namespace vexo
