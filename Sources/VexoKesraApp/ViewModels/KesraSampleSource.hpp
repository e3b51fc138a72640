#pragma once

#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKesraCore/Services/SystemKesraEngine.hpp"

namespace vexo {

/// Where the view model's samples come from: SystemKesraEngineSampleSource on this machine,
/// a scripted source in tests. `sample` is called off the main thread and may run on several
/// threads at once.
class KesraSampleSource {
public:
    virtual ~KesraSampleSource();
    virtual SystemKesraSnapshot sample(const SystemKesraEngine::SampleOptions& options, TemperatureUnit unit) = 0;
};

}  // namespace vexo
