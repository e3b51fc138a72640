/*
 * Reads the default GPU device once at construction: its name, its unified-memory flag and its
 * recommended working set, capped to the signed 64-bit range. The reader is marked available only
 * when a device exists. Each sample combines those fixed figures with a GPU snapshot and a memory
 * snapshot. From them it derives how full the working set is, the headroom left, and a three-level
 * swap-risk verdict. Without a device, or with a working set of zero, every sample is an all-zero,
 * unavailable snapshot.
 */
#include "VexoKesraCore/Readers/MetalMemoryReader.hpp"

#include <algorithm>
#include <limits>

namespace vexo {

namespace {

// Headroom below the first figure means swapping; below the second, tight.
constexpr std::int64_t kSwappingHeadroomBytes = 2'000'000'000;
constexpr std::int64_t kTightHeadroomBytes = 5'000'000'000;

}  // namespace

MetalMemoryReader::MetalMemoryReader(const platform::MetalDeviceProvider& devices) {
    const auto device = devices.copyDefaultDevice();
    if (!device) return;
    deviceName_ = device->name;
    hasUnifiedMemory_ = device->hasUnifiedMemory;
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A recommended size above the signed maximum saturates to it.
    maxWorkingSetBytes_ = static_cast<std::int64_t>(std::min(device->recommendedMaxWorkingSetSize, kLargest));
    isAvailable_ = true;
}

MetalMemorySnapshot MetalMemoryReader::sample(const GPUSnapshot& gpu, const MemorySnapshot& memory) const {
    // Rejecting a working set of zero or less also prevents the division by ws below.
    if (!isAvailable_ || maxWorkingSetBytes_ <= 0) {
        return MetalMemorySnapshot{.isAvailable = false,
                                   .deviceName = "",
                                   .hasUnifiedMemory = false,
                                   .recommendedMaxWorkingSetBytes = 0,
                                   .gpuInUseBytes = 0,
                                   .gpuAllocatedBytes = 0,
                                   .estimatedAvailableForLLMBytes = 0,
                                   .ceilingUsagePercent = 0,
                                   .swapRisk = MetalSwapRiskLevel::safe};
    }
    const std::int64_t ws = maxWorkingSetBytes_;
    // Negative in-use counts become 0, and allocated memory is never reported below in-use memory.
    const std::int64_t inUse = std::max<std::int64_t>(0, gpu.inUseMemoryBytes);
    const std::int64_t allocated = gpu.allocatedMemoryBytes > inUse ? gpu.allocatedMemoryBytes : inUse;
    std::int64_t headroom = std::max<std::int64_t>(0, ws - inUse);
    if (hasUnifiedMemory_) {
        // Summed without overflow: two huge counts saturate instead of wrapping.
        std::int64_t reclaimable = 0;
        // On overflow, a positive cachedBytes means the sum ran past the maximum, so it saturates;
        // otherwise the sum ran below the minimum and becomes 0.
        if (__builtin_add_overflow(memory.cachedBytes, memory.freeBytes, &reclaimable)) {
            reclaimable = memory.cachedBytes > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
        }
        reclaimable = std::max<std::int64_t>(0, reclaimable);
        // Only a memory snapshot with a known total limits the headroom. For example, a 10 GB
        // working set with 2 GB in use leaves 8 GB, and 3 GB reclaimable lowers that to 3 GB.
        if (memory.totalBytes > 0) headroom = std::min(headroom, reclaimable);
    }
    // For example, 7 GB in use of a 10 GB working set gives 70, which is tight.
    const double ceiling = std::clamp(static_cast<double>(inUse) / static_cast<double>(ws) * 100.0, 0.0, 100.0);

    MetalSwapRiskLevel risk = MetalSwapRiskLevel::safe;
    // Swapping is tested first, so any one of these three conditions wins over the tight checks.
    if (memory.pressureLevel == MemoryPressureLevel::critical || ceiling >= 88 || headroom < kSwappingHeadroomBytes) {
        risk = MetalSwapRiskLevel::swapping;
    } else if (ceiling >= 68 || memory.pressureLevel == MemoryPressureLevel::warning ||
               headroom < kTightHeadroomBytes) {
        risk = MetalSwapRiskLevel::tight;
    }
    return MetalMemorySnapshot{.isAvailable = true,
                               .deviceName = deviceName_,
                               .hasUnifiedMemory = hasUnifiedMemory_,
                               .recommendedMaxWorkingSetBytes = ws,
                               .gpuInUseBytes = inUse,
                               .gpuAllocatedBytes = allocated,
                               .estimatedAvailableForLLMBytes = headroom,
                               .ceilingUsagePercent = ceiling,
                               .swapRisk = risk};
}

}  // namespace vexo
