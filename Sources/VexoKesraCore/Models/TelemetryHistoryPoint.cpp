/*
 * Condenses a full snapshot into the compact history record and converts that record to and from a
 * JSON object. fromSnapshot gets the derived figures from the snapshot's helper methods. The coder
 * writes and reads the same eighteen keys by name. On decoding, the id, the timestamp, the five
 * percentages and the four byte rates are required. The seven clock, temperature, fan and power
 * figures may be absent.
 */
#include "VexoKesraCore/Models/TelemetryHistoryPoint.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

TelemetryHistoryPoint TelemetryHistoryPoint::fromSnapshot(const SystemKesraSnapshot& snapshot) {
    // The temperature comes from headlineCelsius, so it falls back from CPU to SoC to GPU to the
    // first sensor. The fan figure is the fastest fan and is absent without fans. GPU watts come
    // from the silicon reading, or from the power reading when the silicon one tests false. The id
    // is random, so two points made from one snapshot compare unequal under the defaulted
    // equality.
    return TelemetryHistoryPoint{
        .id = UUID::random(),
        .timestamp = snapshot.timestamp,
        .cpuPercent = snapshot.cpu.totalPercent(),
        .pCorePercent = snapshot.cpu.performanceAveragePercent,
        .eCorePercent = snapshot.cpu.efficiencyAveragePercent,
        .memoryPercent = snapshot.memory.usedPercent(),
        .gpuPercent = snapshot.gpu.deviceUtilizationPercent,
        .pCoreMHz = snapshot.silicon.pCoreMHz,
        .gpuMHz = snapshot.silicon.gpuMHz,
        .cpuTempCelsius = snapshot.thermal.headlineCelsius(),
        .gpuTempCelsius = snapshot.thermal.gpuAverageCelsius,
        .maxFanRPM = snapshot.thermal.maxFanRPM(),
        .systemWatts = snapshot.systemPowerWatts(),
        .gpuWatts = snapshot.silicon.gpuWatts ? snapshot.silicon.gpuWatts : snapshot.power.gpuWatts,
        .netDownBytesPerSec = snapshot.network.downloadBytesPerSec,
        .netUpBytesPerSec = snapshot.network.uploadBytesPerSec,
        .diskReadBytesPerSec = snapshot.disk.readBytesPerSec,
        .diskWriteBytesPerSec = snapshot.disk.writeBytesPerSec,
    };
}

// Key names must match those read in decode exactly. A key renamed here alone makes a required
// field fail to decode, or an optional one read back as absent.
Json JSONCoder<TelemetryHistoryPoint>::encode(const TelemetryHistoryPoint& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("timestamp", value.timestamp)
        .field("cpuPercent", value.cpuPercent)
        .field("pCorePercent", value.pCorePercent)
        .field("eCorePercent", value.eCorePercent)
        .field("memoryPercent", value.memoryPercent)
        .field("gpuPercent", value.gpuPercent)
        .field("pCoreMHz", value.pCoreMHz)
        .field("gpuMHz", value.gpuMHz)
        .field("cpuTempCelsius", value.cpuTempCelsius)
        .field("gpuTempCelsius", value.gpuTempCelsius)
        .field("maxFanRPM", value.maxFanRPM)
        .field("systemWatts", value.systemWatts)
        .field("gpuWatts", value.gpuWatts)
        .field("netDownBytesPerSec", value.netDownBytesPerSec)
        .field("netUpBytesPerSec", value.netUpBytesPerSec)
        .field("diskReadBytesPerSec", value.diskReadBytesPerSec)
        .field("diskWriteBytesPerSec", value.diskWriteBytesPerSec)
        .take();
}

TelemetryHistoryPoint JSONCoder<TelemetryHistoryPoint>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // The id is read back rather than regenerated, so a decoded point can equal the point that was
    // encoded. Optional keys keep records without a sensor figure readable.
    return TelemetryHistoryPoint{
        .id = r.required<UUID>("id"),
        .timestamp = r.required<Date>("timestamp"),
        .cpuPercent = r.required<double>("cpuPercent"),
        .pCorePercent = r.required<double>("pCorePercent"),
        .eCorePercent = r.required<double>("eCorePercent"),
        .memoryPercent = r.required<double>("memoryPercent"),
        .gpuPercent = r.required<double>("gpuPercent"),
        .pCoreMHz = r.optional<double>("pCoreMHz"),
        .gpuMHz = r.optional<double>("gpuMHz"),
        .cpuTempCelsius = r.optional<double>("cpuTempCelsius"),
        .gpuTempCelsius = r.optional<double>("gpuTempCelsius"),
        .maxFanRPM = r.optional<double>("maxFanRPM"),
        .systemWatts = r.optional<double>("systemWatts"),
        .gpuWatts = r.optional<double>("gpuWatts"),
        .netDownBytesPerSec = r.required<double>("netDownBytesPerSec"),
        .netUpBytesPerSec = r.required<double>("netUpBytesPerSec"),
        .diskReadBytesPerSec = r.required<double>("diskReadBytesPerSec"),
        .diskWriteBytesPerSec = r.required<double>("diskWriteBytesPerSec"),
    };
}

}  // namespace vexo
