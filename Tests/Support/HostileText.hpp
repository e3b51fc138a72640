#pragma once

// Names no one chose with care, as a machine may report them: a right-to-left override, control
// characters, bytes that are not UTF-8, 4 KB of text and line separators. `makeHostile` puts them
// wherever a snapshot carries a name (processes, volumes, the Wi-Fi and network interfaces,
// tunnels, name servers, sleep blockers, peripherals, sensors, fans, displays, the GPU, the drive,
// the power adapter); `makePlain` puts ordinary names of the same shape in the same places, so a
// test can compare the two.

#include <string>
#include <vector>

#include "VexoKesraCore/Models/SystemKesraSnapshot.hpp"
#include "VexoKesraCore/Services/SystemDiagnosticsEngine.hpp"

namespace vexo::test {

/// A right-to-left override: "exe.live" reads reversed ("evil.exe") when the override is kept.
inline const std::string kRightToLeftName = "\u202Eexe.live\u202C-cleaner";
/// Tab, new line, carriage return, an escape sequence, a bell and delete.
inline const std::string kControlName = "tab\there\nnew\rline\x1b[31mred\x07\x7f";
/// A stray continuation byte, a truncated sequence, an encoded surrogate and an overlong form.
inline const std::string kInvalidUTF8Name = std::string("bad\xff\xfe") + "\xc3(" + "\xed\xa0\x80" + "\xc0\xaf" "end";
/// U+2028 LINE SEPARATOR and U+2029 PARAGRAPH SEPARATOR, which text layout breaks lines at.
inline const std::string kLineSeparatorName = "split\u2028name\u2029here";
/// 4,096 bytes of mixed scripts, no spaces to break at.
inline std::string fourKilobyteName() {
    std::string text;
    const std::string piece = "Wide\xe5\x90\x8d\xe5\x89\x8d\xd7\xa9\xd7\x9d";  // Wide名前שם
    while (text.size() + piece.size() <= 4096) text += piece;
    text.append(4096 - text.size(), 'x');
    return text;
}

inline std::vector<std::string> hostileNames() {
    return {kRightToLeftName, kControlName, kInvalidUTF8Name, fourKilobyteName(), kLineSeparatorName};
}
inline std::vector<std::string> plainNames() { return {"cleaner", "editor", "builder", "indexer", "renderer"}; }

/// Puts `names` (five of them) wherever the snapshot carries a name, with figures that make
/// every list show.
inline void applyNames(SystemKesraSnapshot& s, const std::vector<std::string>& names) {
    std::vector<TopProcessEntry> processes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto pid = static_cast<std::int32_t>(4'190'300 + i);
        auto entry = TopProcessEntry::make(pid, names[i], "/usr/bin/" + names[i], 40.0 - 7.0 * double(i),
                                           (900LL - 150LL * std::int64_t(i)) << 20, 12, 2e6, 1e6, 30.0 - double(i));
        entry.startTime = 77;
        processes.push_back(entry);
    }
    s.topCPUProcesses = processes;
    s.topMemoryProcesses = processes;
    s.topDiskProcesses = processes;
    s.topEnergyProcesses = processes;
    s.topNetworkProcesses.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        s.topNetworkProcesses.push_back(
            ProcessNetworkEntry::make(static_cast<std::int32_t>(4'190'300 + i), names[i], 2e5, 4e4, 1 << 20, 1 << 18));
    }
    s.disk.volumes.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        VolumeUsageEntry volume;
        volume.id = "volume-" + std::to_string(i);
        volume.name = names[i];
        volume.mountPath = i == 0 ? "/" : "/media/" + names[i];
        volume.totalBytes = 512'000'000'000;
        volume.availableBytes = 200'000'000'000 - 30'000'000'000 * std::int64_t(i);
        volume.isInternal = i == 0;
        s.disk.volumes.push_back(volume);
    }
    s.wifi.isConnected = true;
    s.wifi.interfaceName = names[0];
    s.wifi.rssiDbm = -58;
    s.wifi.noiseDbm = -92;
    s.wifi.txRateMbps = 866;
    s.wifi.channel = 36;
    s.wifi.bandLabel = "5 GHz";
    s.network.activeInterface = names[1 % names.size()];
    s.powerAssertions.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        PowerAssertionEntry blocker;
        blocker.id = "blocker-" + std::to_string(i);
        blocker.processName = names[i];
        blocker.assertionType = "PreventUserIdleSystemSleep";
        blocker.pid = static_cast<std::int32_t>(4'190'300 + i);
        blocker.assertionName = names[(i + 1) % names.size()];
        blocker.preventsSystemSleep = true;
        s.powerAssertions.push_back(blocker);
    }
    s.peripherals.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        PeripheralBatteryEntry peripheral;
        peripheral.id = "peripheral-" + std::to_string(i);
        peripheral.name = names[i];
        peripheral.transport = "Bluetooth";
        peripheral.batteryPercent = 80 - 15 * std::int64_t(i);
        s.peripherals.push_back(peripheral);
    }
    // The machine's own parts keep their figures and identities and take the names in turn.
    for (std::size_t i = 0; i < s.thermal.sensors.size(); ++i) {
        ThermalSensorReading& sensor = s.thermal.sensors[i];
        sensor.displayName = names[i % names.size()];
        if (sensor.source == ThermalSensorSource::hid) sensor.key = sensor.displayName;
    }
    for (std::size_t i = 0; i < s.thermal.fans.size(); ++i) s.thermal.fans[i].name = names[(i + 1) % names.size()];
    for (std::size_t i = 0; i < s.displays.size(); ++i) s.displays[i].displayName = names[i % names.size()];
    s.gpu.modelName = names[1 % names.size()];
    s.disk.smart.modelName = names[0];
    if (s.battery.adapterName) s.battery.adapterName = names[1 % names.size()];
    s.networkLatency.vpnInterfaces = {names[0] + " (10.8.0.2)"};
    s.networkLatency.dnsServers = {names[1 % names.size()], names[2 % names.size()]};
    // The health report names the busiest process or the sleep blocker again.
    s.healthReport = SystemDiagnosticsEngine::analyze(s, TemperatureUnit::celsius);
}

inline void makeHostile(SystemKesraSnapshot& s) { applyNames(s, hostileNames()); }
inline void makePlain(SystemKesraSnapshot& s) { applyNames(s, plainNames()); }

}  // namespace vexo::test
