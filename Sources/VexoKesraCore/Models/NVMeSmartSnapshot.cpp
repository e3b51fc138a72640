#include "VexoKesraCore/Models/NVMeSmartSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

std::int64_t NVMeSmartSnapshot::healthPercent() const {
    // Zero or below reads as a fresh drive, so -3 gives 100.
    if (percentageUsed <= 0) return 100;
    // The life-used figure can pass 100, so 130 gives 0 instead of a negative health.
    if (percentageUsed >= 100) return 0;
    // Example: 7 % used gives 93.
    return 100 - percentageUsed;
}

NVMeSmartSnapshot NVMeSmartSnapshot::unavailable() {
    // Every other field keeps its default: not available, an empty model name, and zero counters
    // and temperature.
    NVMeSmartSnapshot out;
    out.availableSparePercent = 100;
    out.availableSpareThreshold = 10;
    return out;
}

Json JSONCoder<NVMeSmartSnapshot>::encode(const NVMeSmartSnapshot& value) {
    return JSONObjectWriter()
        .field("isAvailable", value.isAvailable)
        .field("modelName", value.modelName)
        .field("criticalWarning", value.criticalWarning)
        .field("percentageUsed", value.percentageUsed)
        .field("availableSparePercent", value.availableSparePercent)
        .field("availableSpareThreshold", value.availableSpareThreshold)
        .field("temperatureCelsius", value.temperatureCelsius)
        .field("totalBytesRead", value.totalBytesRead)
        .field("totalBytesWritten", value.totalBytesWritten)
        .field("powerCycles", value.powerCycles)
        .field("powerOnHours", value.powerOnHours)
        .field("unsafeShutdowns", value.unsafeShutdowns)
        .field("mediaErrors", value.mediaErrors)
        .take();
}

NVMeSmartSnapshot JSONCoder<NVMeSmartSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Designated initializers must follow declaration order, so a new field goes here in the same
    // position it has in the struct.
    return NVMeSmartSnapshot{
        .isAvailable = r.required<bool>("isAvailable"),
        .modelName = r.required<std::string>("modelName"),
        .criticalWarning = r.required<std::uint8_t>("criticalWarning"),
        .percentageUsed = r.required<std::int64_t>("percentageUsed"),
        .availableSparePercent = r.required<std::int64_t>("availableSparePercent"),
        .availableSpareThreshold = r.required<std::int64_t>("availableSpareThreshold"),
        .temperatureCelsius = r.required<std::int64_t>("temperatureCelsius"),
        .totalBytesRead = r.required<double>("totalBytesRead"),
        .totalBytesWritten = r.required<double>("totalBytesWritten"),
        .powerCycles = r.required<std::uint64_t>("powerCycles"),
        .powerOnHours = r.required<std::uint64_t>("powerOnHours"),
        .unsafeShutdowns = r.required<std::uint64_t>("unsafeShutdowns"),
        .mediaErrors = r.required<std::uint64_t>("mediaErrors"),
    };
}

}  // namespace vexo
