#pragma once

#include "VexoKesraApp/ViewModels/KesraBenchmarkLoad.hpp"
#include <utility>

#include "VexoKesraCore/Services/ThermalBenchmarkService.hpp"

namespace vexo {

/// The benchmark load of this machine: the thermal benchmark service.
class ThermalBenchmarkServiceLoad final : public KesraBenchmarkLoad {
public:
    void start(std::int64_t threadCount, double durationSeconds, std::function<void()> onFinished) override {
        service_.start(threadCount, durationSeconds, std::move(onFinished));
    }
    void stop() override { service_.stop(); }

private:
    ThermalBenchmarkService service_;
};

}  // namespace vexo
