#pragma once

#include <utility>

#include "VexoKesraApp/ViewModels/KesraSampleSource.hpp"

namespace vexo {

/// Samples this machine through the sampling engine over its own readers.
class SystemKesraEngineSampleSource final : public KesraSampleSource {
public:
    explicit SystemKesraEngineSampleSource(HardwareProfile profile) : engine_(std::move(profile)) {}

    SystemKesraSnapshot sample(const SystemKesraEngine::SampleOptions& options, TemperatureUnit unit) override {
        return engine_.sample(options, unit);
    }

private:
    SystemKesraEngine engine_;
};

}  // namespace vexo
