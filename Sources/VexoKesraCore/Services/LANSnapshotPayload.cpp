// The "/api/snapshot" body of the LAN telemetry server: one flat JSON object made for display.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "VexoKesraCore/Models/MemoryPressureLevel.hpp"
#include "VexoKesraCore/Services/LANTelemetryServer.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/JSONText.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

using Payload = nlohmann::ordered_json;

/// Collects the object and remembers whether any figure was not finite: such a payload is not
/// valid JSON, and the whole body becomes "{}" for that sample.
class PayloadWriter {
public:
    // The payload is an ordered object, so keys appear in the body in the order they are first
    // written. Writing the same key again replaces its value.
    void text(const char* key, std::string value) { object_[key] = std::move(value); }
    void flag(const char* key, bool value) { object_[key] = value; }
    void integer(const char* key, std::int64_t value) { object_[key] = value; }

    /// `value` rounded half away from zero to `decimals` places.
    void number(const char* key, double value, int decimals) { object_[key] = rounded(value, decimals); }
    // An absent value writes no key at all. The page's `present` check then shows "--" instead of
    // a number.
    void number(const char* key, const std::optional<double>& value, int decimals) {
        if (value) number(key, *value, decimals);
    }

    // Any non-finite value marks the whole payload unusable and returns a placeholder 0. Only 2
    // and 1 decimals are recognised, and any other count rounds to a whole number. For example,
    // 3.14159 at 2 places gives round(314.159)/100 = 3.14, and −2.5 at 0 places gives −3.
    double rounded(double value, int decimals) {
        if (!std::isfinite(value)) {
            finite_ = false;
            return 0;
        }
        const double scale = decimals == 2 ? 100.0 : decimals == 1 ? 10.0 : 1.0;
        return std::round(value * scale) / scale;
    }

    void array(const char* key, Payload value) { object_[key] = std::move(value); }

    /// Texts that are not valid UTF-8 (a process name is whatever bytes the process chose) are
    /// written with replacement characters.
    std::string finish() const {
        // The page then receives an object with no keys and shows its placeholders for that
        // sample.
        if (!finite_) return "{}";
        return JSONText::dump(object_);
    }

private:
    // An ordered JSON object keeps keys in insertion order, so the body's layout follows the call
    // order in `buildJSON`.
    Payload object_ = Payload::object();
    bool finite_ = true;
};

/// A whole number for a figure that may be NaN, infinite or beyond the 64-bit range: 0 for a
/// non-finite value, the nearest end of the range beyond it.
std::int64_t wholeNumber(double value) {
    // The bounds 9.2e18 sit just below 2^63 (about 9.223e18), so the cast below never sees an
    // out-of-range double. For example, 1e19 yields the int64 maximum.
    if (!std::isfinite(value)) return 0;
    const double r = std::round(value);
    if (r >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// Joins each applicable part with " • ". One mounted sparse disk, an active pool and 2 frozen apps
// give "name A/V • Pool X • 2 frozen". The disk name falls back to "vDisk" when the count is
// positive but no names are listed. Swap usage is shown only when none of the three apply.
std::string virtualRamDetail(const VexoVirtualMemorySummary& vm) {
    std::string detail;
    const auto append = [&detail](const std::string& part) {
        if (!detail.empty()) detail += " \u2022 ";
        detail += part;
    };
    if (vm.mountedSparseDiskCount >= 1) {
        const std::string name = vm.sparseDiskNames.empty() ? "vDisk" : vm.sparseDiskNames.front();
        append(name + " " + VexoByteFormatter::format(vm.sparseDiskActualBytes) + "/" +
               VexoByteFormatter::format(vm.sparseDiskVirtualBytes));
    }
    if (vm.activeDiskPoolCount > 0) append("Pool " + VexoByteFormatter::format(vm.diskPoolVirtualBytes));
    if (vm.frozenAppCount > 0) append(std::to_string(vm.frozenAppCount) + " frozen");
    if (detail.empty()) {
        detail = "Swap " + VexoByteFormatter::format(vm.swapUsedBytes) + "/" +
                 VexoByteFormatter::format(vm.swapTotalBytes);
    }
    return detail;
}

// An unknown reading stays unknown, so the matching key is omitted rather than converted.
std::optional<double> inUnit(TemperatureUnit unit, const std::optional<double>& celsius) {
    if (!celsius) return std::nullopt;
    return convert(unit, *celsius);
}

}  // namespace

// Fills one flat object from the profile and snapshot. Optional sources either add their keys or
// leave them out, and the text is produced by `finish`.
std::string LANTelemetryServer::buildJSON(const HardwareProfile& profile, const SystemKesraSnapshot& s,
                                          TemperatureUnit unit,
                                          const std::optional<VexoVirtualMemorySummary>& virtualMemory) {
    PayloadWriter p;
    p.text("hostName", profile.hostName);
    p.text("chipName", profile.chipName);
    p.text("coreSummary", profile.coreSummary());
    p.text("tempUnit", std::string(symbol(unit)));
    p.integer("healthScore", s.healthReport.score);
    p.text("healthStatus", s.healthReport.statusEN);

    // A NaN sum is passed through unclamped so that `rounded` sees it and blanks the body. For
    // example, 40.04 + 12.5 + 0 becomes 52.5.
    const double cpuSum = s.cpu.userPercent + s.cpu.systemPercent + s.cpu.nicePercent;
    p.number("cpuPercent", std::isnan(cpuSum) ? cpuSum : std::clamp(cpuSum, 0.0, 100.0), 1);
    // Converts MHz to GHz at two places, so 3228 MHz becomes 3.23.
    if (s.silicon.pCoreMHz) p.number("pCoreGHz", *s.silicon.pCoreMHz / 1000.0, 2);
    if (s.silicon.eCoreMHz) p.number("eCoreGHz", *s.silicon.eCoreMHz / 1000.0, 2);
    p.number("gpuPercent", s.gpu.deviceUtilizationPercent, 1);
    p.number("gpuMHz", s.silicon.gpuMHz, 0);

    p.text("ramUsedFormatted", VexoByteFormatter::format(s.memory.usedBytes));
    p.text("ramTotalFormatted", VexoByteFormatter::format(s.memory.totalBytes));
    // A zero total gives 0% instead of dividing by zero. For example, 12 GiB used of 16 GiB gives
    // 75.0.
    const double ramPercent =
        s.memory.totalBytes < 1
            ? 0.0
            : std::clamp(static_cast<double>(s.memory.usedBytes) / static_cast<double>(s.memory.totalBytes) * 100.0,
                         0.0, 100.0);
    p.number("ramPercent", ramPercent, 1);
    p.text("swapUsedFormatted", VexoByteFormatter::format(s.memory.swapUsedBytes));
    p.text("memoryPressure", std::string(labelEN(s.memory.pressureLevel)));

    // Always written, so the page can hide the virtual RAM card when no summary is passed.
    p.flag("virtualRamEnabled", virtualMemory.has_value());
    if (virtualMemory) {
        const VexoVirtualMemorySummary& vm = *virtualMemory;
        p.text("virtualRamUsedFormatted", VexoByteFormatter::format(vm.totalVirtualUsedBytes()));
        p.text("virtualRamTotalFormatted", VexoByteFormatter::format(vm.totalVirtualAllocatedBytes()));
        p.number("virtualRamPercent", vm.virtualUsedPercent(), 1);
        p.text("virtualRamDetail", virtualRamDetail(vm));
        p.text("effectiveMemoryTotalFormatted", VexoByteFormatter::format(vm.totalEffectiveMemoryCapacityBytes()));
    }

    p.number("cpuTemp", inUnit(unit, s.thermal.headlineCelsius()), 1);
    p.number("gpuTemp", inUnit(unit, s.thermal.gpuAverageCelsius), 1);
    p.number("ssdTemp", inUnit(unit, s.thermal.ssdCelsius), 1);
    if (s.disk.smart.isAvailable) {
        // Health is 100 minus the wear figure, held to 0..100. For example, 3 gives 97, and 120
        // gives 0.
        p.integer("ssdHealthPercent", std::clamp<std::int64_t>(100 - s.disk.smart.percentageUsed, 0, 100));
        // Bytes written are divided by 1e12, so the figure is in decimal terabytes.
        p.number("ssdTBWritten", s.disk.smart.totalBytesWritten / 1e12, 1);
    }
    p.number("systemWatts", s.systemPowerWatts(), 1);
    p.number("gpuWatts", s.power.gpuWatts, 1);

    Payload fans = Payload::array();
    for (const FanReading& fan : s.thermal.fans) {
        Payload entry = Payload::object();
        entry["name"] = fan.name;
        // Fan figures go through `wholeNumber`, not `rounded`. A non-finite reading therefore
        // becomes 0 and does not blank the body.
        entry["rpm"] = wholeNumber(fan.currentRPM);
        entry["percent"] = wholeNumber(fan.speedPercent());
        fans.push_back(std::move(entry));
    }
    p.array("fans", std::move(fans));

    p.text("netDownFormatted", VexoByteFormatter::formatRate(s.network.downloadBytesPerSec));
    p.text("netUpFormatted", VexoByteFormatter::formatRate(s.network.uploadBytesPerSec));
    p.text("diskReadFormatted", VexoByteFormatter::formatRate(s.disk.readBytesPerSec));
    p.text("diskWriteFormatted", VexoByteFormatter::formatRate(s.disk.writeBytesPerSec));
    if (s.wifi.isConnected) {
        // Written only while connected. The page puts this text before its SSD or disk-read text.
        p.text("wifiSummary", std::to_string(wholeNumber(s.wifi.txRateMbps)) + " Mbps \u2022 " +
                                  std::to_string(s.wifi.rssiDbm) + " dBm");
    }
    if (s.battery.hasBattery) p.integer("batteryPercent", s.battery.chargePercent);
    p.flag("isCharging", s.battery.isCharging);

    Payload processes = Payload::array();
    // Takes at most the first five entries, in the order the snapshot lists them.
    const std::size_t count = std::min<std::size_t>(5, s.topCPUProcesses.size());
    for (std::size_t i = 0; i < count; ++i) {
        const TopProcessEntry& proc = s.topCPUProcesses[i];
        Payload entry = Payload::object();
        entry["pid"] = proc.pid;
        entry["name"] = proc.name;
        // Rounds through the writer, so a non-finite process figure blanks the whole body like any
        // top-level number.
        entry["cpuPercent"] = p.rounded(proc.cpuPercent, 1);
        entry["memoryFormatted"] = VexoByteFormatter::format(proc.memoryBytes);
        processes.push_back(std::move(entry));
    }
    p.array("topProcesses", std::move(processes));
    return p.finish();
}

}  // namespace vexo
