/*
 * Combines the per-subsystem readings into one full telemetry snapshot. It derives the machine's
 * power figure, builds an all-placeholder snapshot, and converts the whole snapshot to and from
 * JSON. The power figure comes from the power readings first and from the battery second. Encoding
 * and decoding walk the same twenty-three keys, each named after its member, and each nested part
 * is handed to its own coder. A snapshot encoded here therefore decodes back to an equal one as
 * long as the nested coders round-trip.
 */
#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

std::optional<double> SystemKesraSnapshot::systemPowerWatts() const {
    // Any present headline value wins, including a 0.0 SoC package figure, so the battery load is
    // reached only when headlineWatts is absent. Example: with every power figure absent and a
    // battery load of 8.4 W, the result is 8.4.
    if (auto watts = power.headlineWatts()) return watts;
    return battery.systemLoadWatts;
}

SystemKesraSnapshot SystemKesraSnapshot::placeholder(Date timestamp) {
    // Each nested part takes its own placeholder and every list starts empty, so the health report
    // is the 100-score placeholder.
    return SystemKesraSnapshot{
        .timestamp = timestamp,
        .cpu = CPUSnapshot::placeholder(),
        .memory = MemorySnapshot::placeholder(),
        .gpu = GPUSnapshot::placeholder(),
        .metalMemory = MetalMemorySnapshot::placeholder(),
        .thermal = ThermalSnapshot::placeholder(),
        .power = PowerSnapshot::placeholder(),
        .silicon = SiliconClockPowerSnapshot::placeholder(),
        .battery = BatterySnapshot::placeholder(),
        .batteryCells = BatteryCellBalanceSnapshot::placeholder(),
        .disk = DiskSnapshot::placeholder(),
        .network = NetworkSnapshot::placeholder(),
        .networkLatency = NetworkLatencySnapshot::placeholder(),
        .wifi = WiFiSignalSnapshot::placeholder(),
        .peripherals = {},
        .powerAssertions = {},
        .displays = {},
        .topCPUProcesses = {},
        .topMemoryProcesses = {},
        .topDiskProcesses = {},
        .topEnergyProcesses = {},
        .topNetworkProcesses = {},
        .healthReport = SystemHealthReport::placeholder(),
    };
}

Json JSONCoder<SystemKesraSnapshot>::encode(const SystemKesraSnapshot& value) {
    // Key order follows member order; keep encode, decode and the struct in step when adding a
    // member.
    return JSONObjectWriter()
        .field("timestamp", value.timestamp)
        .field("cpu", value.cpu)
        .field("memory", value.memory)
        .field("gpu", value.gpu)
        .field("metalMemory", value.metalMemory)
        .field("thermal", value.thermal)
        .field("power", value.power)
        .field("silicon", value.silicon)
        .field("battery", value.battery)
        .field("batteryCells", value.batteryCells)
        .field("disk", value.disk)
        .field("network", value.network)
        .field("networkLatency", value.networkLatency)
        .field("wifi", value.wifi)
        .field("peripherals", value.peripherals)
        .field("powerAssertions", value.powerAssertions)
        .field("displays", value.displays)
        .field("topCPUProcesses", value.topCPUProcesses)
        .field("topMemoryProcesses", value.topMemoryProcesses)
        .field("topDiskProcesses", value.topDiskProcesses)
        .field("topEnergyProcesses", value.topEnergyProcesses)
        .field("topNetworkProcesses", value.topNetworkProcesses)
        .field("healthReport", value.healthReport)
        .take();
}

SystemKesraSnapshot JSONCoder<SystemKesraSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Every key, including each list, is read as required, and nothing falls back to a
    // placeholder. The designated initializers must follow member declaration order.
    return SystemKesraSnapshot{
        .timestamp = r.required<Date>("timestamp"),
        .cpu = r.required<CPUSnapshot>("cpu"),
        .memory = r.required<MemorySnapshot>("memory"),
        .gpu = r.required<GPUSnapshot>("gpu"),
        .metalMemory = r.required<MetalMemorySnapshot>("metalMemory"),
        .thermal = r.required<ThermalSnapshot>("thermal"),
        .power = r.required<PowerSnapshot>("power"),
        .silicon = r.required<SiliconClockPowerSnapshot>("silicon"),
        .battery = r.required<BatterySnapshot>("battery"),
        .batteryCells = r.required<BatteryCellBalanceSnapshot>("batteryCells"),
        .disk = r.required<DiskSnapshot>("disk"),
        .network = r.required<NetworkSnapshot>("network"),
        .networkLatency = r.required<NetworkLatencySnapshot>("networkLatency"),
        .wifi = r.required<WiFiSignalSnapshot>("wifi"),
        .peripherals = r.required<std::vector<PeripheralBatteryEntry>>("peripherals"),
        .powerAssertions = r.required<std::vector<PowerAssertionEntry>>("powerAssertions"),
        .displays = r.required<std::vector<DisplayRefreshSnapshot>>("displays"),
        .topCPUProcesses = r.required<std::vector<TopProcessEntry>>("topCPUProcesses"),
        .topMemoryProcesses = r.required<std::vector<TopProcessEntry>>("topMemoryProcesses"),
        .topDiskProcesses = r.required<std::vector<TopProcessEntry>>("topDiskProcesses"),
        .topEnergyProcesses = r.required<std::vector<TopProcessEntry>>("topEnergyProcesses"),
        .topNetworkProcesses = r.required<std::vector<ProcessNetworkEntry>>("topNetworkProcesses"),
        .healthReport = r.required<SystemHealthReport>("healthReport"),
    };
}

}  // namespace vexo
