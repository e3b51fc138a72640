#pragma once

// The readings a broken sensor or a division by zero gives.

#include <limits>

namespace vexo::test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace vexo::test
