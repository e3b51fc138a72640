#pragma once

// What the benchmark program tears down itself, in order, once every benchmark has run and before
// it returns from main: objects that must not wait for static destruction (a Qt application
// object destroyed then would outlive the Qt globals it uses).

#include <functional>

namespace vexo::bench {

/// Runs `tearDown` after the benchmarks, the last registered first.
void atProgramEnd(std::function<void()> tearDown);

}  // namespace vexo::bench
