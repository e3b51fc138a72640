#pragma once

#include <cstdint>
#include <string>

#include "Platform/MetalDeviceProvider/MetalDeviceProvider.hpp"
#include "VexoKesraCore/Models/GPUSnapshot.hpp"
#include "VexoKesraCore/Models/MemorySnapshot.hpp"
#include "VexoKesraCore/Models/MetalMemorySnapshot.hpp"

namespace vexo {

/// Combines the default GPU compute device's working-set figures (captured once, at creation) with
/// each sample's GPU and memory snapshots: how full the working set is, the room left for a local
/// language model, and the swap-risk verdict. Holds only figures fixed at creation.
class MetalMemoryReader {
public:
    explicit MetalMemoryReader(const platform::MetalDeviceProvider& devices);

    MetalMemorySnapshot sample(const GPUSnapshot& gpu, const MemorySnapshot& memory) const;

    const std::string& deviceName() const { return deviceName_; }
    bool hasUnifiedMemory() const { return hasUnifiedMemory_; }
    std::int64_t maxWorkingSetBytes() const { return maxWorkingSetBytes_; }
    bool isAvailable() const { return isAvailable_; }

private:
    std::string deviceName_;
    bool hasUnifiedMemory_ = false;
    std::int64_t maxWorkingSetBytes_ = 0;
    bool isAvailable_ = false;
};

}  // namespace vexo
