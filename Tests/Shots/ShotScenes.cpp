/*
 * Builds the fixed scenes the screenshot program draws. Each fixture machine is read once from a
 * JSON file, and each sample is derived from it by smooth waves over a tick, so neighbouring
 * samples differ a little. `sceneSnapshot` keeps the fixture's snapshot and overwrites the
 * processor, memory, graphics, temperatures, power, disks, network, displays and busiest
 * processes, then runs the diagnostics engine on the result. `ShotStudio` feeds these samples into
 * a test harness's view model, counting ticks down so the last recorded sample is tick 0, and
 * `sampleAgain` redraws that same moment. `grabWidget` shows a widget at a size, lets events
 * settle and renders it into an image at the global scale.
 */
#include "Shots/ShotScenes.hpp"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>

#include <nlohmann/json.hpp>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraCore/Models/DefaultProbeTarget.hpp"
#include "VexoKesraCore/Services/SystemDiagnosticsEngine.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/UI/VexoAppearance.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo::shots {

namespace {

// Device pixel ratio of every grabbed image; it is 1 until `setShotScale` changes it.
double gShotScale = 1;

struct Base {
    HardwareProfile profile;
    SystemKesraSnapshot snapshot;
};

// The three statics sit in one function and are reached in order, so the first call loads all
// three fixtures whatever machine it asks for. A missing or undecodable file throws. A static
// whose initialiser throws is left uninitialised, so a later call tries again.
const Base& base(ShotMachine machine) {
    static const auto load = [](const char* name) {
        std::ifstream file(std::string(VEXO_FIXTURES_DIR) + "/tool-outputs/" + name + "-json.txt");
        if (!file) throw std::runtime_error(std::string("no fixture machine ") + name);
        const Json document = Json::parse(file);
        return Base{JSONCoder<HardwareProfile>::decode(document.at("hardware")),
                    JSONCoder<SystemKesraSnapshot>::decode(document.at("snapshot"))};
    };
    static const Base laptop = load("laptop");
    static const Base desktop = load("desktop");
    static const Base hybrid = load("hybrid");
    switch (machine) {
        case ShotMachine::laptop: return laptop;
        case ShotMachine::desktop: return desktop;
        case ShotMachine::hybrid: return hybrid;
    }
    // Reached only for a value outside the enum; it falls back to the laptop.
    return laptop;
}

/// A smooth wave between `low` and `high`, a different phase per figure.
double wave(int tick, double low, double high, double period, double phase = 0) {
    // `t` runs from 0 to 1, and one full cycle takes 2π × `period` ticks. For example, wave(0, 14,
    // 36, 9) gives sin 0 = 0, so t = 0.5, and the result is 14 + 22 × 0.5 = 25.
    const double t = (std::sin(tick / period + phase) + 1) / 2;
    return low + (high - low) * t;
}

TopProcessEntry process(std::int32_t pid, const char* name, const char* path, double cpu, std::int64_t memoryMB,
                        std::int32_t threads, double readKBs, double writeKBs, double energy) {
    // Memory is given in MB and shifted by 20 into bytes; disk rates are given in KB/s and
    // multiplied by 1024. A start time of 1000 + pid keeps start times distinct for distinct pids.
    TopProcessEntry entry = TopProcessEntry::make(pid, name, path, cpu, memoryMB << 20, threads, readKBs * 1024,
                                                  writeKBs * 1024, energy);
    entry.startTime = 1000 + static_cast<std::uint64_t>(pid);
    return entry;
}

std::vector<TopProcessEntry> processes(ShotMachine machine, int tick) {
    // A shared factor between 0.8 and 1.2 that scales the busiest entries' CPU, so their ranking
    // can shift from tick to tick.
    const double w = wave(tick, 0.8, 1.2, 5);
    std::vector<TopProcessEntry> list{
        process(2841, "firefox-esr", "/usr/lib/firefox-esr/firefox-esr", 38.4 * w, 1840, 96, 120, 860, 31.2 * w),
        process(1937, "gnome-shell", "/usr/bin/gnome-shell", 12.6 * w, 412, 24, 0, 12, 9.8),
        process(3310, "code", "/usr/share/code/code", 9.3, 1210, 41, 40, 220, 7.1),
        process(4022, "cc1plus", "/usr/libexec/gcc/x86_64-linux-gnu/12/cc1plus", 97.5 * w, 690, 1, 2400, 1800, 54.0),
        process(1210, "Xorg", "/usr/lib/xorg/Xorg", 4.1, 182, 8, 0, 0, 3.4),
        process(1502, "pipewire", "/usr/bin/pipewire", 1.9, 38, 4, 0, 0, 1.1),
        process(2104, "thunderbird", "/usr/lib/thunderbird/thunderbird", 2.7, 760, 58, 12, 84, 2.2),
        process(5120, "ollama", "/usr/local/bin/ollama", 0.4, 5320, 19, 0, 0, 0.3),
        process(877, "dockerd", "/usr/sbin/dockerd", 0.9, 144, 22, 6, 48, 0.6),
        process(1, "systemd", "/usr/lib/systemd/systemd", 0.1, 14, 1, 0, 4, 0.1),
        process(6230, "rsync", "/usr/bin/rsync", 6.2, 22, 1, 52000, 48000, 5.0),
        process(2950, "vexokesra", "/usr/local/bin/vexokesra", 0.6, 64, 9, 0, 8, 0.4),
    };
    // Relies on the list's order: the fourth entry's CPU goes above 100 % on the desktop, as one
    // process spread over several cores would.
    if (machine == ShotMachine::desktop) list[3].cpuPercent = 160.0 * w;  // a parallel build
    return list;
}

template <class Key>
std::vector<TopProcessEntry> top(std::vector<TopProcessEntry> list, Key key, std::size_t count) {
    // The sort is descending and stable, so ties keep the list's order. The result is then cut to
    // `count`, so the twelve processes become the top eight.
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return key(a) > key(b); });
    if (list.size() > count) list.resize(count);
    return list;
}

ProcessNetworkEntry traffic(std::int32_t pid, const char* name, double downKBs, double upKBs) {
    // The pid fills both of the first two fields. The totals are the rate sustained for 600
    // seconds; for example, 5210 KB/s gives 5210 × 1024 × 600 bytes.
    return ProcessNetworkEntry{pid, pid, name, downKBs * 1024, upKBs * 1024,
                               static_cast<std::uint64_t>(downKBs * 1024 * 600), static_cast<std::uint64_t>(upKBs * 1024 * 600)};
}

VolumeUsageEntry volume(const char* name, const char* mount, double totalGB, double availableGB, bool internal,
                        double reservedGB = 0) {
    VolumeUsageEntry entry;
    entry.id = mount;
    entry.name = name;
    entry.mountPath = mount;
    // Sizes are in decimal gigabytes (1e9 bytes). A reserved size is set only when positive;
    // otherwise the entry's default is kept.
    entry.totalBytes = static_cast<std::int64_t>(totalGB * 1e9);
    entry.availableBytes = static_cast<std::int64_t>(availableGB * 1e9);
    entry.isInternal = internal;
    if (reservedGB > 0) entry.reservedBytes = static_cast<std::int64_t>(reservedGB * 1e9);
    return entry;
}

}  // namespace

std::string_view machineName(ShotMachine machine) {
    switch (machine) {
        case ShotMachine::laptop: return "laptop";
        case ShotMachine::desktop: return "desktop";
        case ShotMachine::hybrid: return "hybrid";
    }
    return "laptop";
}

std::string languageSuffix(VexoLanguage language) { return std::string(language.rawValue()); }

std::string sceneSuffix(ShotMachine machine, VexoLanguage language) {
    return std::string(machineName(machine)) + "-" + languageSuffix(language);
}

HardwareProfile sceneProfile(ShotMachine machine) {
    HardwareProfile profile = base(machine).profile;
    // The host name is filled in only when the fixture has none. Every machine other than the
    // laptop, including the hybrid, becomes "workstation".
    if (profile.hostName.empty()) profile.hostName = machine == ShotMachine::laptop ? "ada-air" : "workstation";
    // The laptop gets 4 performance and 4 efficiency cores, which makes `sceneSnapshot` split its
    // cores into two clusters. The desktop's counts are not set here, so whether it splits depends
    // on its fixture.
    if (machine == ShotMachine::laptop) {
        profile.performanceCores = 4;
        profile.efficiencyCores = 4;
        profile.modelName = "Apple MacBook Air (13-inch, M2, 2022)";
        profile.chipName = "Apple M2";
        profile.osVersionString = "Debian GNU/Linux 12";
    } else if (machine == ShotMachine::desktop) {
        profile.modelName = "B650 AORUS ELITE AX";
        profile.chipName = "AMD Ryzen 7 7700";
        profile.architecture = "x86_64";
        profile.isAppleSilicon = false;
        profile.totalCores = 16;
        profile.totalMemoryBytes = 32LL << 30;
        profile.osVersionString = "Debian GNU/Linux 12";
    }
    return profile;
}

SystemKesraSnapshot sceneSnapshot(ShotMachine machine, int tick, Date timestamp) {
    // Uses the overridden profile so the per-core list matches the core counts the scene declares,
    // not the fixture's raw ones.
    const HardwareProfile profile = sceneProfile(machine);
    SystemKesraSnapshot s = base(machine).snapshot;
    s.timestamp = timestamp;

    // Processor: a busy but healthy machine.
    const double user = wave(tick, 14, 36, 9), system = wave(tick, 4, 9, 6, 1);
    s.cpu.userPercent = user;
    s.cpu.systemPercent = system;
    s.cpu.nicePercent = 0.4;
    // Idle takes the rest, so user, system, nice and idle add up to 100.
    s.cpu.idlePercent = 100 - user - system - 0.4;
    s.cpu.loadAverage1m = wave(tick, 1.2, 2.6, 11);
    s.cpu.loadAverage5m = 1.8;
    s.cpu.loadAverage15m = 1.5;
    // The scene's moment, tick 0, shows 3 d 4 h 17 min 12 s, which is 274632 seconds. Older
    // samples have larger ticks and so a shorter uptime.
    s.cpu.uptimeSeconds = 3 * 86400 + 4 * 3600 + 17 * 60 + 12 - tick;
    s.cpu.perCore.clear();
    double pSum = 0, eSum = 0;
    for (std::int64_t i = 0; i < profile.totalCores; ++i) {
        CoreLoadEntry core;
        core.id = i;
        core.index = i;
        // Clusters exist only when both counts are positive, and the last `efficiencyCores`
        // indices are the efficiency ones. On the laptop's 8 cores, 0–3 are performance cores and
        // 4–7 are efficiency cores.
        const bool hasClusters = profile.performanceCores > 0 && profile.efficiencyCores > 0;
        core.cluster = !hasClusters ? CoreClusterKind::unified
                       : i < profile.totalCores - profile.efficiencyCores ? CoreClusterKind::performance
                                                                          : CoreClusterKind::efficiency;
        // Each core is offset by 3 ticks per index and uses a period of 4, 5 or 6. Efficiency
        // cores peak at 22 % and all others at 78 %. The load is split 78 : 22 between user and
        // system.
        const double load = wave(tick + static_cast<int>(i) * 3, 3, core.cluster == CoreClusterKind::efficiency ? 22 : 78, 4 + i % 3);
        core.userPercent = load * 0.78;
        core.systemPercent = load * 0.22;
        (core.cluster == CoreClusterKind::efficiency ? eSum : pSum) += load;
        s.cpu.perCore.push_back(core);
    }
    if (profile.efficiencyCores > 0 && profile.performanceCores > 0) {
        // Cluster averages are set only on split machines; unified machines keep the fixture's
        // values.
        s.cpu.performanceAveragePercent = pSum / static_cast<double>(profile.totalCores - profile.efficiencyCores);
        s.cpu.efficiencyAveragePercent = eSum / static_cast<double>(profile.efficiencyCores);
    }

    // Memory.
    auto& m = s.memory;
    m.totalBytes = profile.totalMemoryBytes;
    // The hybrid machine is held at 86 % used; the others move between 58 % and 64 %.
    const double usedShare = machine == ShotMachine::hybrid ? 0.86 : wave(tick, 0.58, 0.64, 17);
    m.usedBytes = static_cast<std::int64_t>(static_cast<double>(m.totalBytes) * usedShare);
    // Apps take 60 % of the used memory and wired memory 20 %. Cached memory is half the unused
    // part and free memory the rest, so used, cached and free add up to the total. At 16 GiB and
    // 60 % used, that is 9.6 GiB used, 3.2 GiB cached and 3.2 GiB free.
    m.appBytes = m.usedBytes * 6 / 10;
    m.wiredBytes = m.usedBytes * 2 / 10;
    m.compressedBytes = machine == ShotMachine::laptop ? 612LL << 20 : 0;
    m.cachedBytes = (m.totalBytes - m.usedBytes) / 2;
    m.freeBytes = m.totalBytes - m.usedBytes - m.cachedBytes;
    // The hybrid machine keeps the fixture's swap figures; the others get fixed ones.
    m.swapTotalBytes = machine == ShotMachine::desktop ? 8LL << 30 : machine == ShotMachine::hybrid ? m.swapTotalBytes : 4LL << 30;
    m.swapUsedBytes = machine == ShotMachine::desktop ? 5'200'000'000 : machine == ShotMachine::hybrid ? m.swapUsedBytes : 310LL << 20;
    m.pressureLevel = machine == ShotMachine::hybrid ? MemoryPressureLevel::warning : MemoryPressureLevel::normal;
    // The non-hybrid machines' pressure follows the used share, so 0.6 gives 36.
    m.pressurePercent = machine == ShotMachine::hybrid ? 72 : usedShare * 60;
    m.pageInsPerSec = wave(tick, 0, 40, 5);
    m.pageOutsPerSec = machine == ShotMachine::desktop ? wave(tick, 0, 64, 7) : 0;

    // Graphics: the desktop's amdgpu reports its load and VRAM.
    if (machine == ShotMachine::desktop) {
        s.gpu.isAvailable = true;
        s.gpu.modelName = "AMD Radeon RX 7800 XT";
        s.gpu.deviceUtilizationPercent = wave(tick, 8, 46, 8);
        s.gpu.inUseMemoryBytes = 3'400'000'000;
        s.gpu.allocatedMemoryBytes = 16'000'000'000;
    }

    // Temperatures: the fixture's sensors, moving a little; the hybrid machine adds coretemp's.
    if (machine == ShotMachine::hybrid && s.thermal.sensors.empty()) {
        const char* names[] = {"Package id 0", "Core 0", "Core 4", "Core 8", "nvme Composite", "iwlwifi_1", "acpitz"};
        const ThermalSensorCategory categories[] = {ThermalSensorCategory::cpu, ThermalSensorCategory::cpu,
                                                    ThermalSensorCategory::cpu, ThermalSensorCategory::cpu,
                                                    ThermalSensorCategory::storage, ThermalSensorCategory::other,
                                                    ThermalSensorCategory::chassis};
        const double celsius[] = {64, 61, 63, 58, 41.9, 44, 39};
        for (int i = 0; i < 7; ++i) {
            ThermalSensorReading reading;
            reading.key = "T" + std::to_string(i);
            reading.id = "hid:" + reading.key;
            reading.displayName = names[i];
            reading.category = categories[i];
            reading.source = ThermalSensorSource::hid;
            reading.celsius = celsius[i];
            s.thermal.sensors.push_back(reading);
        }
        s.thermal.cpuAverageCelsius = 61.5;
        s.thermal.cpuPeakCelsius = 64;
        s.thermal.ssdCelsius = 41.9;
    }
    // One drift of ±2.5 °C moves every sensor and the CPU average and peak together. The SSD
    // figure is not moved.
    const double drift = wave(tick, -2.5, 2.5, 10);
    for (auto& sensor : s.thermal.sensors) sensor.celsius += drift;
    if (s.thermal.cpuAverageCelsius) *s.thermal.cpuAverageCelsius += drift;
    if (s.thermal.cpuPeakCelsius) *s.thermal.cpuPeakCelsius += drift;
    // Each fan runs between 40 RPM below and 60 RPM above its target, rounded to a whole RPM.
    for (auto& fan : s.thermal.fans) fan.currentRPM = std::round(fan.targetRPM + wave(tick, -40, 60, 4));

    // Power.
    if (machine == ShotMachine::laptop) {
        s.power.cpuWatts = wave(tick, 2.1, 6.8, 9);
        s.power.gpuWatts = 0.6;
        // The package adds 1.9 W to the CPU and the system total adds 3.6 W to the package. The
        // hybrid machine keeps the fixture's power figures.
        s.power.socPackageWatts = *s.power.cpuWatts + 1.9;
        s.power.systemTotalWatts = *s.power.socPackageWatts + 3.6;
    } else if (machine == ShotMachine::desktop) {
        s.power.cpuWatts = wave(tick, 28, 71, 9);
        s.power.socPackageWatts = *s.power.cpuWatts + 8;
    }
    // Reset on every sample, so the desktop shows no clock figures whatever its fixture holds.
    s.silicon = SiliconClockPowerSnapshot{};
    if (machine == ShotMachine::laptop) {
        s.silicon.isAvailable = true;
        s.silicon.pCoreMHz = wave(tick, 2420, 3490, 6);
        s.silicon.pCoreMaxMHz = 3504;
        s.silicon.eCoreMHz = wave(tick, 912, 2064, 7);
        s.silicon.eCoreMaxMHz = 2424;
        s.silicon.cpuWatts = s.power.cpuWatts;
    } else if (machine == ShotMachine::hybrid) {
        s.silicon.isAvailable = true;
        s.silicon.pCoreMHz = wave(tick, 1200, 4100, 6);
        s.silicon.pCoreMaxMHz = 4400;
        s.silicon.eCoreMHz = wave(tick, 800, 2900, 7);
        s.silicon.eCoreMaxMHz = 3300;
    }

    // Disks and volumes.
    s.disk.readBytesPerSec = wave(tick, 0.2e6, 48e6, 5);
    s.disk.writeBytesPerSec = wave(tick, 0.1e6, 31e6, 6, 2);
    s.disk.readIOPS = wave(tick, 12, 820, 5);
    s.disk.writeIOPS = wave(tick, 6, 410, 6, 2);
    s.disk.totalReadBytes = 412'000'000'000ULL;
    s.disk.totalWrittenBytes = 233'000'000'000ULL;
    // ext4 keeps 5 % for root: neither used nor available.
    s.disk.volumes = {volume("Debian", "/", 510, 198.4, true, 25.5), volume("home", "/home", 1000, 312.6, true, 50)};
    if (machine == ShotMachine::desktop) {
        s.disk.volumes.push_back(volume("media", "/mnt/nas-media", 8000, 940, false));
    }
    // SMART health is shown for the laptop and the hybrid machine; the desktop keeps the
    // fixture's.
    if (machine != ShotMachine::desktop) {
        auto& smart = s.disk.smart;
        smart.isAvailable = true;
        smart.modelName = machine == ShotMachine::laptop ? "APPLE SSD AP0512Z" : "Samsung SSD 980 PRO 1TB";
        smart.percentageUsed = 3;
        smart.availableSparePercent = 100;
        smart.availableSpareThreshold = 10;
        smart.temperatureCelsius = 38;
        smart.totalBytesRead = 41.2e12;
        smart.totalBytesWritten = 23.3e12;
        smart.powerCycles = 1482;
        smart.powerOnHours = 3120;
        smart.unsafeShutdowns = 37;
    }

    // Network.
    s.network.activeInterface = machine == ShotMachine::desktop ? "enp5s0" : "wlan0";
    s.network.localIPAddress = machine == ShotMachine::desktop ? "192.168.1.20" : "192.168.1.42";
    s.network.downloadBytesPerSec = wave(tick, 40e3, 6.4e6, 7);
    s.network.uploadBytesPerSec = wave(tick, 8e3, 820e3, 8, 1);
    s.network.sessionDownloadBytes = 4'812'000'000ULL;
    s.network.sessionUploadBytes = 612'000'000ULL;
    auto& latency = s.networkLatency;
    latency.localIP = s.network.localIPAddress;
    // The target the settings choose, so the card's picker and its ping tile agree.
    latency.targetHost = std::string(defaultProbeTarget);
    latency.dnsServers = {"192.168.1.1", "192.0.2.53", "198.51.100.53"};
    latency.latencyMs = wave(tick, 14, 31, 5);
    latency.jitterMs = 2.4;
    latency.packetLossPercent = 0;
    latency.isReachable = true;
    latency.recentLatencyMs.clear();
    // Twenty points, oldest first: the tick grows with age, so i = 19 is pushed first, and the
    // last point equals `latencyMs`.
    for (int i = 19; i >= 0; --i) latency.recentLatencyMs.push_back(wave(tick + i, 14, 31, 5));
    latency.vpnInterfaces = machine == ShotMachine::hybrid ? std::vector<std::string>{"wg0"} : std::vector<std::string>{};
    if (machine != ShotMachine::desktop) {
        s.wifi = WiFiSignalSnapshot{true, "wlan0", -57, -92, 573.5, 36, "5 GHz"};
    }

    // Displays, peripherals and sleep blockers.
    s.displays.clear();
    DisplayRefreshSnapshot display;
    display.id = machine == ShotMachine::desktop ? "card0-DP-1" : "card0-eDP-1";
    display.displayName = machine == ShotMachine::desktop ? "DELL U2723QE" : "Built-in Retina Display";
    display.maxRefreshHz = machine == ShotMachine::desktop ? 60 : 120;
    display.currentEDRHeadroom = 1;
    display.potentialEDRHeadroom = 1;
    display.isBuiltIn = machine != ShotMachine::desktop;
    s.displays.push_back(display);
    s.peripherals.clear();
    // Peripherals and sleep blockers appear only on the laptop; they are cleared for the other
    // machines.
    if (machine == ShotMachine::laptop) {
        s.peripherals.push_back({"hidpp_battery_0", "MX Master 3S", "Bluetooth", 72});
        s.peripherals.push_back({"ps-controller-battery", "DualSense Wireless Controller", "Bluetooth", 18});
    }
    s.powerAssertions.clear();
    if (machine == ShotMachine::laptop) {
        s.powerAssertions.push_back({"firefox-esr-2841-idle", 2841, "firefox-esr", "PreventUserIdleDisplaySleep",
                                     "video-wake-lock", false, true, 4510.0});
        s.powerAssertions.push_back({"rsync-6230-sleep", 6230, "rsync", "PreventUserIdleSystemSleep",
                                     "Backup in progress", true, false, 75.0});
    }

    // The busiest processes of this moment.
    const auto all = processes(machine, tick);
    // All four rankings come from the same twelve processes at this tick. The network list is
    // fixed at nine entries.
    s.topCPUProcesses = top(all, [](const TopProcessEntry& p) { return p.cpuPercent; }, 8);
    s.topMemoryProcesses = top(all, [](const TopProcessEntry& p) { return static_cast<double>(p.memoryBytes); }, 8);
    s.topDiskProcesses = top(all, [](const TopProcessEntry& p) { return p.totalDiskBytesPerSec(); }, 8);
    s.topEnergyProcesses = top(all, [](const TopProcessEntry& p) { return p.energyImpactScore; }, 8);
    s.topNetworkProcesses = {traffic(2841, "firefox-esr", 5210, 310), traffic(6230, "rsync", 920, 4100),
                             traffic(2104, "thunderbird", 88, 12), traffic(3310, "code", 41, 9),
                             traffic(877, "dockerd", 14, 3), traffic(5120, "ollama", 6, 1),
                             traffic(1502, "pipewire", 0.5, 0.2), traffic(1937, "gnome-shell", 0.3, 0.1),
                             traffic(1210, "Xorg", 0.1, 0)};

    // Runs last, so the health report judges the finished snapshot; moving any field's setting
    // after this line would leave the report out of step with it.
    s.healthReport = SystemDiagnosticsEngine::analyze(s, TemperatureUnit::celsius);
    return s;
}

ShotStudio::ShotStudio(Options options)
    : options_(std::move(options)), harness_(std::make_unique<test::ViewModelHarness>()) {
    // The language is set before the view model exists, so the view model's text starts in that
    // language.
    VexoLanguage::setCurrent(options_.language);
    if (options_.configure) {
        KesraAppConfiguration config = KesraAppConfiguration::makeDefault();
        options_.configure(config);
        // Written to the harness's config file before `make()` runs, so the view model reads it at
        // start.
        KesraConfigStore(harness_->configFile()).save(config);
    }
    const ShotMachine machine = options_.machine;
    harness_->memraInstalled = options_.memraInstalled;
    if (options_.usesSceneProfile) harness_->hardwareProfile = sceneProfile(options_.machine);
    // The lambda captures `this`; the harness that holds it is owned by the studio and dies with
    // it.
    harness_->source->next = [this, machine](const SystemKesraEngine::SampleOptions&) {
        // The given VexoMemra status is republished before every sample with a fresh timestamp and
        // this process's pid.
        if (options_.memraStatus) {
            VexoMemraLiveStatus status = *options_.memraStatus;
            status.timestamp = harness_->now();
            status.senderPID = static_cast<std::int32_t>(::getpid());
            harness_->suiteBus.publishMemraStatus(status, false);
        }
        // The first sample primes the loop unrecorded; the last recorded one is the shown scene.
        const int ticksBack = std::max(0, options_.historyCount - tick_);
        ++tick_;
        SystemKesraSnapshot sample = sceneSnapshot(machine, ticksBack, harness_->now());
        if (options_.shape) options_.shape(sample);
        return sample;
    };
    // `prepare` sees the harness before the view model is made.
    if (options_.prepare) options_.prepare(*harness_);
    auto& viewModel = harness_->make();
    harness_->queue->drain();
    // Moves the queue on in half-second steps until the history holds `historyCount` samples. The
    // steps are capped at ten per sample, so a source that never records cannot loop for ever.
    for (int turn = 0; turn < options_.historyCount * 10 && std::ssize(viewModel.history()) < options_.historyCount;
         ++turn) {
        harness_->queue->advance(std::chrono::milliseconds(500));
    }
    harness_->queue->drain();
    // Throws rather than drawing a scene with a short history.
    if (std::ssize(viewModel.history()) < options_.historyCount) {
        throw std::runtime_error("the scene's view model recorded only " + std::to_string(viewModel.history().size()) +
                                 " samples");
    }
}

ShotStudio::~ShotStudio() = default;

KesraStudioViewModel& ShotStudio::viewModel() { return *harness_->viewModel; }
test::ViewModelHarness& ShotStudio::harness() { return *harness_; }

void ShotStudio::sampleAgain() {
    // Setting the counter to `historyCount` makes the next sample tick 0 again, so the scene's
    // moment is unchanged while new statuses show up.
    tick_ = options_.historyCount;
    harness_->viewModel->sampleNow();
    harness_->queue->drain();
}

void setShotScale(double scale) { gShotScale = scale; }
double shotScale() { return gShotScale; }

void prepareShotEnvironment() {
    // The application's appearance is applied only when a widget application exists.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) VexoAppearance::apply(*application);
    // The pictures show the application, whose marks name the running program: draw them as the
    // application's own.
    program_invocation_short_name = const_cast<char*>("vexokesra");
}

QImage grabWidget(QWidget& widget, QSize size) {
    // An empty size falls back to the widget's size hint, at least 1 × 1.
    if (size.isEmpty()) size = widget.sizeHint().expandedTo(QSize(1, 1));
    widget.resize(size);
    // The widget is shown so it is polished and laid out. Three rounds of posted events, each with
    // up to 20 ms of event processing, let deferred layout work finish before painting.
    widget.setAttribute(Qt::WA_DontShowOnScreen, false);
    widget.show();
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The image holds size × scale pixels with a matching device ratio, so the widget paints in
    // points; 420 × 590 at scale 2 gives 840 × 1180 pixels. Areas nothing paints stay transparent.
    QImage image(size * gShotScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(gShotScale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    widget.hide();
    return image;
}

}  // namespace vexo::shots
