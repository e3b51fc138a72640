#pragma once

#include <memory>

#include "Platform/Support/SysRoot.hpp"

namespace vexo {

namespace platform {
class BlockStorageDrivers;
class ClockSynchronisation;
class DetachedProcessLauncher;
class DisplayConfiguration;
class ElevationRunner;
class HIDTemperatureServices;
class HostStatistics;
class IORegistry;
class IOReport;
class MachineFacts;
class MetalDeviceProvider;
class MountedVolumes;
class NVMeSmartDevices;
class NettopRunner;
class NetworkInterfaceSource;
class PeripheralBatterySource;
class PowerAssertionSource;
class PowerSources;
class ProcessTable;
class TCPHandshakeProbe;
class ThermalStateSource;
class VirtualMemoryStatistics;
class WiFiClient;
}  // namespace platform

class SMCClient;

/// Every platform facility of one machine, each created once and shared by every reader and
/// service that asks it: the engine's thermal and battery-cell readings and the fan and charge
/// commands go through the one `smc` client. `LinuxMachine` fills it for a Linux machine; a test
/// may swap single members for fakes before handing it on.
struct MachineFacilities {
    /// Where the machine's files lie (`/` for this machine, a fixture tree in tests).
    platform::SysRoot root;

    std::shared_ptr<platform::HostStatistics> hostStatistics;
    std::shared_ptr<platform::VirtualMemoryStatistics> virtualMemory;
    std::shared_ptr<platform::MachineFacts> machineFacts;
    std::shared_ptr<platform::IORegistry> ioRegistry;
    std::shared_ptr<platform::IOReport> ioReport;
    std::shared_ptr<platform::MetalDeviceProvider> metalDevices;
    std::shared_ptr<SMCClient> smc;
    std::shared_ptr<platform::HIDTemperatureServices> hidTemperatures;
    std::shared_ptr<platform::ThermalStateSource> thermalState;
    std::shared_ptr<platform::PowerSources> powerSources;
    std::shared_ptr<platform::BlockStorageDrivers> blockStorage;
    std::shared_ptr<platform::MountedVolumes> mountedVolumes;
    std::shared_ptr<platform::NVMeSmartDevices> nvme;
    std::shared_ptr<platform::NetworkInterfaceSource> networkInterfaces;
    std::shared_ptr<platform::TCPHandshakeProbe> handshakeProbe;
    std::shared_ptr<platform::NettopRunner> nettop;
    std::shared_ptr<platform::WiFiClient> wifi;
    std::shared_ptr<platform::PeripheralBatterySource> peripheralBatteries;
    std::shared_ptr<platform::PowerAssertionSource> powerAssertions;
    std::shared_ptr<platform::ProcessTable> processTable;
    std::shared_ptr<platform::DisplayConfiguration> displays;
    std::shared_ptr<platform::ElevationRunner> elevation;
    std::shared_ptr<platform::DetachedProcessLauncher> detachedProcesses;
    /// Whether the system holds the wall clock synchronised with a time source.
    std::shared_ptr<platform::ClockSynchronisation> clockSynchronisation;
};

}  // namespace vexo
