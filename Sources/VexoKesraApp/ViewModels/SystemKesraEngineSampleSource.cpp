#include "VexoKesraApp/ViewModels/SystemKesraEngineSampleSource.hpp"

#include <utility>

#include "VexoKesraCore/Machine/SystemReaders.hpp"

namespace vexo {

SystemKesraEngineSampleSource::SystemKesraEngineSampleSource(const MachineFacilities& machine, HardwareProfile profile)
    : engine_(profile, SystemReaders::make(machine, profile, SystemKesraEngine::Clock::system()),
              SystemKesraEngine::Clock::system()) {}

SystemKesraSnapshot SystemKesraEngineSampleSource::sample(const SystemKesraEngine::SampleOptions& options,
                                                          TemperatureUnit unit) {
    return engine_.sample(options, unit);
}

}  // namespace vexo
