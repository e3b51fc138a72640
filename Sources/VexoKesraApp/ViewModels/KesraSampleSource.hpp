#pragma once

#include <optional>

#include "Platform/VirtualMemoryStatistics/VirtualMemoryStatistics.hpp"
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo {

/// Where the view model's samples come from: SystemKesraEngineSampleSource on this machine,
/// a scripted source in tests. `sample` is called off the main thread and may run on several
/// threads at once.
class KesraSampleSource {
public:
    /// One sample and what it was made of that the view model reads again.
    struct Sample {
        SystemKesraSnapshot snapshot;
        /// The virtual-memory statistics its memory figures come from, for the virtual-memory
        /// summary of the same sample; absent when the source does not have them.
        std::optional<platform::VirtualMemoryStatistics::Reading> systemMemory;
    };

    virtual ~KesraSampleSource();
    virtual Sample sample(const SystemKesraEngine::SampleOptions& options, TemperatureUnit unit) = 0;
};

}  // namespace vexo
