#pragma once

#include <memory>

#include "Platform/IORegistry/IORegistry.hpp"
#include "Platform/Support/SysRoot.hpp"
#include "VexoKesraCore/Models/GPUSnapshot.hpp"

namespace vexo {

/// Reads the graphics accelerators' performance statistics and reports the busiest one (by
/// utilisation, then by memory in use). Stateless: every call enumerates the accelerators afresh.
class GPUTelemetryReader {
public:
    explicit GPUTelemetryReader(std::shared_ptr<const platform::IORegistry> registry);

    GPUSnapshot sample() const;

    /// No accelerator with statistics: name "GPU", every figure 0, not available.
    static GPUSnapshot emptyResult();

private:
    std::shared_ptr<const platform::IORegistry> registry_;
};

}  // namespace vexo
