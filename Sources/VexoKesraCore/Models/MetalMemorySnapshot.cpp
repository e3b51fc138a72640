/*
 * Supplies the placeholder for GPU memory figures and converts the snapshot to and from a JSON
 * object with one key per field. Decoding requires all nine keys, including the swap-risk level,
 * so a missing or unreadable one fails the whole snapshot instead of leaving a default.
 */
#include "VexoKesraCore/Models/MetalMemorySnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

MetalMemorySnapshot MetalMemorySnapshot::placeholder() {
    // The result relies on value-initialisation. swapRisk comes out as safe only because safe is
    // the first enumerator, so reordering MetalSwapRiskLevel changes the placeholder.
    return MetalMemorySnapshot{};
}

Json JSONCoder<MetalMemorySnapshot>::encode(const MetalMemorySnapshot& value) {
    return JSONObjectWriter()
        .field("isAvailable", value.isAvailable)
        .field("deviceName", value.deviceName)
        .field("hasUnifiedMemory", value.hasUnifiedMemory)
        .field("recommendedMaxWorkingSetBytes", value.recommendedMaxWorkingSetBytes)
        .field("gpuInUseBytes", value.gpuInUseBytes)
        .field("gpuAllocatedBytes", value.gpuAllocatedBytes)
        .field("estimatedAvailableForLLMBytes", value.estimatedAvailableForLLMBytes)
        .field("ceilingUsagePercent", value.ceilingUsagePercent)
        .field("swapRisk", value.swapRisk)
        .take();
}

// Byte counts are read as signed 64-bit values, the same type as the fields they fill.
MetalMemorySnapshot JSONCoder<MetalMemorySnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return MetalMemorySnapshot{
        .isAvailable = r.required<bool>("isAvailable"),
        .deviceName = r.required<std::string>("deviceName"),
        .hasUnifiedMemory = r.required<bool>("hasUnifiedMemory"),
        .recommendedMaxWorkingSetBytes = r.required<std::int64_t>("recommendedMaxWorkingSetBytes"),
        .gpuInUseBytes = r.required<std::int64_t>("gpuInUseBytes"),
        .gpuAllocatedBytes = r.required<std::int64_t>("gpuAllocatedBytes"),
        .estimatedAvailableForLLMBytes = r.required<std::int64_t>("estimatedAvailableForLLMBytes"),
        .ceilingUsagePercent = r.required<double>("ceilingUsagePercent"),
        .swapRisk = r.required<MetalSwapRiskLevel>("swapRisk"),
    };
}

}  // namespace vexo
