#include "VexoKesraCore/Models/GPUSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

GPUSnapshot GPUSnapshot::placeholder() {
    // The default member initialisers already leave every figure at 0 and isAvailable false, so
    // only the name needs setting.
    GPUSnapshot out;
    out.modelName = "GPU";
    return out;
}

Json JSONCoder<GPUSnapshot>::encode(const GPUSnapshot& value) {
    return JSONObjectWriter()
        .field("modelName", value.modelName)
        .field("deviceUtilizationPercent", value.deviceUtilizationPercent)
        .field("rendererUtilizationPercent", value.rendererUtilizationPercent)
        .field("tilerUtilizationPercent", value.tilerUtilizationPercent)
        .field("inUseMemoryBytes", value.inUseMemoryBytes)
        .field("allocatedMemoryBytes", value.allocatedMemoryBytes)
        .field("isAvailable", value.isAvailable)
        .take();
}

// Decoding reads the same seven keys that encode writes, so renaming a key on one side only makes
// stored snapshots unreadable.
GPUSnapshot JSONCoder<GPUSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return GPUSnapshot{
        .modelName = r.required<std::string>("modelName"),
        .deviceUtilizationPercent = r.required<double>("deviceUtilizationPercent"),
        .rendererUtilizationPercent = r.required<double>("rendererUtilizationPercent"),
        .tilerUtilizationPercent = r.required<double>("tilerUtilizationPercent"),
        .inUseMemoryBytes = r.required<std::int64_t>("inUseMemoryBytes"),
        .allocatedMemoryBytes = r.required<std::int64_t>("allocatedMemoryBytes"),
        .isAvailable = r.required<bool>("isAvailable"),
    };
}

}  // namespace vexo
