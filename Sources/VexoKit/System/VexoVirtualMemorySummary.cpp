#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

#include <algorithm>

namespace vexo {

std::int64_t VexoVirtualMemorySummary::totalVexoMemraVirtualCapacityBytes() const {
    return diskPoolVirtualBytes + sparseDiskVirtualBytes + ramDiskTotalBytes;
}

std::int64_t VexoVirtualMemorySummary::totalVirtualAllocatedBytes() const {
    return totalVexoMemraVirtualCapacityBytes() + std::max(swapTotalBytes, swapUsedBytes);
}

std::int64_t VexoVirtualMemorySummary::totalVirtualUsedBytes() const {
    return swapUsedBytes + diskPoolActualDiskBytes + sparseDiskActualBytes + ramDiskTotalBytes;
}

double VexoVirtualMemorySummary::virtualUsedPercent() const {
    const std::int64_t allocated = totalVirtualAllocatedBytes();
    if (allocated < 1) return 0;
    const double percent = static_cast<double>(totalVirtualUsedBytes()) / static_cast<double>(allocated) * 100.0;
    return std::clamp(percent, 0.0, 100.0);
}

std::int64_t VexoVirtualMemorySummary::totalEffectiveMemoryCapacityBytes() const {
    return physicalTotalBytes + totalVirtualAllocatedBytes();
}

}  // namespace vexo
