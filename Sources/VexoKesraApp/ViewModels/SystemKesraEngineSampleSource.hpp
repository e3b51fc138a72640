#pragma once

#include <memory>

#include "VexoKesraApp/ViewModels/KesraSampleSource.hpp"
#include "VexoKesraCore/Machine/MachineFacilities.hpp"

namespace vexo {

/// Samples a machine through the sampling engine over the readers its facilities give. Each sample
/// carries the virtual-memory reading its memory figures were made from. A sample that takes no
/// processes (nothing on screen shows them) lets the process table close the files it keeps open
/// for its passes; the next sample that takes processes opens them again.
class SystemKesraEngineSampleSource final : public KesraSampleSource {
public:
    SystemKesraEngineSampleSource(const MachineFacilities& machine, HardwareProfile profile);

    Sample sample(const SystemKesraEngine::SampleOptions& options, TemperatureUnit unit) override;

private:
    class RememberedMemoryStatistics;

    std::shared_ptr<RememberedMemoryStatistics> memory_;
    std::shared_ptr<platform::ProcessTable> processTable_;
    SystemKesraEngine engine_;
};

}  // namespace vexo
