/*
 * Declares the full telemetry sample as one aggregate of every subsystem snapshot, process list
 * and health report, with a derived power figure, a placeholder builder and JSON coding. Member
 * order matters, because the decoder's designated initializers and the encoder's key order both
 * follow it.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/BatteryCellBalanceSnapshot.hpp"
#include "VexoKesraCore/Models/BatterySnapshot.hpp"
#include "VexoKesraCore/Models/CPUSnapshot.hpp"
#include "VexoKesraCore/Models/DiskSnapshot.hpp"
#include "VexoKesraCore/Models/DisplayRefreshSnapshot.hpp"
#include "VexoKesraCore/Models/GPUSnapshot.hpp"
#include "VexoKesraCore/Models/MemorySnapshot.hpp"
#include "VexoKesraCore/Models/MetalMemorySnapshot.hpp"
#include "VexoKesraCore/Models/NetworkLatencySnapshot.hpp"
#include "VexoKesraCore/Models/NetworkSnapshot.hpp"
#include "VexoKesraCore/Models/PeripheralBatteryEntry.hpp"
#include "VexoKesraCore/Models/PowerAssertionEntry.hpp"
#include "VexoKesraCore/Models/PowerSnapshot.hpp"
#include "VexoKesraCore/Models/ProcessNetworkEntry.hpp"
#include "VexoKesraCore/Models/SiliconClockPowerSnapshot.hpp"
#include "VexoKesraCore/Models/SystemHealthReport.hpp"
#include "VexoKesraCore/Models/ThermalSnapshot.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKesraCore/Models/WiFiSignalSnapshot.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// One complete telemetry sample, taken in one sampling pass.
struct SystemKesraSnapshot {
    /// When the pass began.
    Date timestamp{};
    CPUSnapshot cpu{};
    MemorySnapshot memory{};
    GPUSnapshot gpu{};
    MetalMemorySnapshot metalMemory{};
    ThermalSnapshot thermal{};
    // Consulted first by systemPowerWatts, through its headline figure.
    PowerSnapshot power{};
    SiliconClockPowerSnapshot silicon{};
    // Supplies the fallback for systemPowerWatts, its system load, when the power readings give no
    // headline.
    BatterySnapshot battery{};
    BatteryCellBalanceSnapshot batteryCells{};
    DiskSnapshot disk{};
    NetworkSnapshot network{};
    NetworkLatencySnapshot networkLatency{};
    WiFiSignalSnapshot wifi{};
    std::vector<PeripheralBatteryEntry> peripherals{};
    std::vector<PowerAssertionEntry> powerAssertions{};
    std::vector<DisplayRefreshSnapshot> displays{};
    // The top-process lists start empty in a placeholder snapshot.
    std::vector<TopProcessEntry> topCPUProcesses{};
    std::vector<TopProcessEntry> topMemoryProcesses{};
    std::vector<TopProcessEntry> topDiskProcesses{};
    std::vector<TopProcessEntry> topEnergyProcesses{};
    // Uses the network entry type instead of TopProcessEntry, since it carries rates and byte
    // totals.
    std::vector<ProcessNetworkEntry> topNetworkProcesses{};
    // Holds the placeholder report in a placeholder snapshot.
    SystemHealthReport healthReport{};

    /// The machine's power figure in watts: the power readings' headline figure, else the
    /// battery's system load; absent when neither exists.
    std::optional<double> systemPowerWatts() const;

    /// A snapshot built wholly from the parts' placeholders, stamped `timestamp`.
    static SystemKesraSnapshot placeholder(Date timestamp = std::chrono::system_clock::now());

    // Compares every member in turn, so each nested type needs its own ==. Doubles and the
    // timestamp compare exactly.
    bool operator==(const SystemKesraSnapshot&) const = default;
};

// Encodes every member under its own name and requires all of them on decoding.
template <>
struct JSONCoder<SystemKesraSnapshot> {
    static Json encode(const SystemKesraSnapshot& value);
    static SystemKesraSnapshot decode(const Json& json);
};

}  // namespace vexo
