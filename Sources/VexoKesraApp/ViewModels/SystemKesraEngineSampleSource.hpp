#pragma once

#include <memory>

#include "VexoKesraApp/ViewModels/KesraSampleSource.hpp"
#include "VexoKesraCore/Machine/MachineFacilities.hpp"

namespace vexo {

/// Samples a machine through the sampling engine over the readers its facilities give. Each sample
/// carries the virtual-memory reading its memory figures were made from.
class SystemKesraEngineSampleSource final : public KesraSampleSource {
public:
    SystemKesraEngineSampleSource(const MachineFacilities& machine, HardwareProfile profile);

    Sample sample(const SystemKesraEngine::SampleOptions& options, TemperatureUnit unit) override;

private:
    class RememberedMemoryStatistics;

    std::shared_ptr<RememberedMemoryStatistics> memory_;
    SystemKesraEngine engine_;
};

}  // namespace vexo
