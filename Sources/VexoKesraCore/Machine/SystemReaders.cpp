/*
 * Turns MachineFacilities into the engine's Readers. For each reading it creates one reader object
 * over the facilities that reading needs, then stores a lambda that captures a shared pointer to
 * that reader. Repeated calls through a lambda reach the same object, and the reader lives as long
 * as the lambdas holding it. Readers that take a time receive the SampleTime's monotonic member.
 * The clock's parts are routed separately: boot time to the CPU reader, monotonic time to the
 * process-network and latency readers, and wall time to the power-assertions reader.
 */
#include "VexoKesraCore/Machine/SystemReaders.hpp"

#include <algorithm>
#include <memory>

#include "Platform/MetalDeviceProvider/MetalDeviceProvider.hpp"
#include "VexoKesraCore/Readers/AppleSiliconIOReportReader.hpp"
#include "VexoKesraCore/Readers/BatteryTelemetryReader.hpp"
#include "VexoKesraCore/Readers/CPUTelemetryReader.hpp"
#include "VexoKesraCore/Readers/ConnectivityAndPeripheralsReader.hpp"
#include "VexoKesraCore/Readers/DiskTelemetryReader.hpp"
#include "VexoKesraCore/Readers/DisplayTelemetryReader.hpp"
#include "VexoKesraCore/Readers/GPUTelemetryReader.hpp"
#include "VexoKesraCore/Readers/HIDThermalReader.hpp"
#include "VexoKesraCore/Readers/MemoryTelemetryReader.hpp"
#include "VexoKesraCore/Readers/MetalMemoryReader.hpp"
#include "VexoKesraCore/Readers/NetworkLatencyAndVPNReader.hpp"
#include "VexoKesraCore/Readers/NetworkTelemetryReader.hpp"
#include "VexoKesraCore/Readers/PowerAssertionsReader.hpp"
#include "VexoKesraCore/Readers/ProcessNetworkReader.hpp"
#include "VexoKesraCore/Readers/SMCClient.hpp"
#include "VexoKesraCore/Readers/ThermalFanPowerReader.hpp"
#include "VexoKesraCore/Readers/TopProcessSampler.hpp"

namespace vexo {

SystemKesraEngine::Readers SystemReaders::make(const MachineFacilities& machine, const HardwareProfile& profile,
                                               const SystemKesraEngine::Clock& clock) {
    using SampleTime = SystemKesraEngine::SampleTime;
    SystemKesraEngine::Readers readers;

    // Negative core counts from the profile are clamped to 0 before they reach the CPU reader.
    auto cpuReader = std::make_shared<CPUTelemetryReader>(std::max<std::int64_t>(profile.performanceCores, 0),
                                                          std::max<std::int64_t>(profile.efficiencyCores, 0),
                                                          machine.hostStatistics, clock.boot);
    readers.cpu = [cpuReader] { return cpuReader->sample(); };

    auto memoryReader = std::make_shared<MemoryTelemetryReader>(machine.virtualMemory, machine.machineFacts);
    readers.memory = [memoryReader](const SampleTime& now) { return memoryReader->sample(now.monotonic); };

    auto gpuReader = std::make_shared<GPUTelemetryReader>(machine.ioRegistry);
    readers.gpu = [gpuReader] { return gpuReader->sample(); };

    // Dereferences `metalDevices`, so that member must be set; the reader is given the provider
    // object, not the shared pointer.
    auto metalMemoryReader = std::make_shared<MetalMemoryReader>(*machine.metalDevices);
    // Metal memory is derived from the GPU and memory snapshots the caller passes in, so those
    // readings have to exist before this one is called.
    readers.metalMemory = [metalMemoryReader](const GPUSnapshot& gpu, const MemorySnapshot& memory) {
        return metalMemoryReader->sample(gpu, memory);
    };

    // The HID thermal reader is created here over the HID temperature services and handed to the
    // thermal reader, together with the shared SMC client and the thermal state source.
    auto thermalPowerReader = std::make_shared<ThermalFanPowerReader>(
        machine.smc, std::make_shared<HIDThermalReader>(machine.hidTemperatures), machine.thermalState);
    readers.thermalPower = [thermalPowerReader](bool fullSensorSweep, bool includeFans, bool includePower,
                                                const std::vector<std::string>& pinnedSensorIDs) {
        return thermalPowerReader->sample(fullSensorSweep, includeFans, includePower, pinnedSensorIDs);
    };

    // The battery cells come through the same SMC client.
    readers.batteryCells = [smc = machine.smc] { return smc->readBatteryCellsAndChargeState(); };

    auto siliconReader = std::make_shared<AppleSiliconIOReportReader>(machine.ioReport, machine.ioRegistry);
    readers.silicon = [siliconReader](const SampleTime& now) { return siliconReader->sample(now.monotonic); };

    auto batteryReader = std::make_shared<BatteryTelemetryReader>(machine.ioRegistry, machine.powerSources);
    readers.battery = [batteryReader] { return batteryReader->sample(); };

    auto diskReader = std::make_shared<DiskTelemetryReader>(machine.blockStorage, machine.mountedVolumes, machine.nvme);
    readers.disk = [diskReader](const SampleTime& now) { return diskReader->sample(now.monotonic); };

    auto networkReader = std::make_shared<NetworkTelemetryReader>(machine.networkInterfaces);
    readers.network = [networkReader](const SampleTime& now) { return networkReader->sample(now.monotonic); };

    // The process-network and latency readers take the clock's monotonic function itself, which
    // their refresh intervals are measured against.
    auto processNetworkReader = std::make_shared<ProcessNetworkReader>(machine.nettop, clock.monotonic);
    readers.processNetwork = [processNetworkReader](std::int64_t limit, double minRefreshSeconds) {
        return processNetworkReader->sample(limit, minRefreshSeconds);
    };

    auto latencyReader = std::make_shared<NetworkLatencyAndVPNReader>(machine.networkInterfaces, machine.handshakeProbe,
                                                                      machine.root, clock.monotonic);
    readers.latency = [latencyReader](const std::string& targetHost, bool pingEnabled, double minRefreshSeconds) {
        return latencyReader->sample(targetHost, pingEnabled, minRefreshSeconds);
    };

    // One connectivity reader serves both the Wi-Fi and the peripherals lambdas, so both calls
    // reach the same object.
    auto connectivityReader =
        std::make_shared<ConnectivityAndPeripheralsReader>(machine.wifi, machine.peripheralBatteries);
    readers.wifi = [connectivityReader](const SampleTime& now) {
        return connectivityReader->sampleWiFi(now.monotonic);
    };
    readers.peripherals = [connectivityReader](const SampleTime& now) {
        return connectivityReader->samplePeripherals(now.monotonic);
    };

    // Only the power-assertions reader is given the wall clock.
    auto powerAssertionsReader = std::make_shared<PowerAssertionsReader>(machine.powerAssertions, clock.wall);
    readers.powerAssertions = [powerAssertionsReader] { return powerAssertionsReader->sample(); };

    auto processSampler = std::make_shared<TopProcessSampler>(machine.processTable);
    readers.topProcesses = [processSampler](std::int64_t limit, const SampleTime& now) {
        return processSampler->sample(limit, now.monotonic);
    };

    // No reader object is created here: the lambda keeps a copy of the displays pointer and calls
    // the static reader on it each time.
    readers.displays = [displays = machine.displays] { return DisplayTelemetryReader::sampleCoreGraphics(*displays); };

    return readers;
}

}  // namespace vexo
