#pragma once

#include <cstdint>
#include <functional>

namespace vexo {

/// What the view model asks of the thermal benchmark's load: ThermalBenchmarkServiceLoad is the
/// real one, tests script their own and finish runs themselves.
class KesraBenchmarkLoad {
public:
    virtual ~KesraBenchmarkLoad();

    /// Loads the cores; `onFinished` is called once the run has ended, on any thread. A start
    /// while a run is in progress does nothing.
    virtual void start(std::int64_t threadCount, double durationSeconds, std::function<void()> onFinished) = 0;
    /// Asks the run to end; its `onFinished` still comes.
    virtual void stop() = 0;
};

}  // namespace vexo
