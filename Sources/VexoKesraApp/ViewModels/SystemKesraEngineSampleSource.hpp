#pragma once

#include "VexoKesraApp/ViewModels/KesraSampleSource.hpp"
#include "VexoKesraCore/Machine/MachineFacilities.hpp"

namespace vexo {

/// Samples a machine through the sampling engine over the readers its facilities give.
class SystemKesraEngineSampleSource final : public KesraSampleSource {
public:
    SystemKesraEngineSampleSource(const MachineFacilities& machine, HardwareProfile profile);

    SystemKesraSnapshot sample(const SystemKesraEngine::SampleOptions& options, TemperatureUnit unit) override;

private:
    SystemKesraEngine engine_;
};

}  // namespace vexo
