/*
 * Builds the MachineFacilities of a Linux machine by giving each member a newly made Linux
 * backend, most of them reading files under the given root. A single HwmonScan is shared by the
 * SMC user client and the HID temperature services, so both work from the same sensor scan. The
 * monotonic clock goes only to the SMC user client. The caller gets shared pointers, so any reader
 * that copies one keeps that backend alive after the facilities struct is gone.
 */
#include "VexoKesraCore/Machine/LinuxMachine.hpp"

#include <memory>

#include "Platform/BlockStorageDrivers/LinuxBlockStorageDrivers.hpp"
#include "Platform/ClockSynchronisation/LinuxClockSynchronisation.hpp"
#include "Platform/DetachedProcessLauncher/LinuxDetachedProcessLauncher.hpp"
#include "Platform/DisplayConfiguration/LinuxDisplayConfiguration.hpp"
#include "Platform/ElevationRunner/LinuxElevationRunner.hpp"
#include "Platform/HIDTemperatureServices/LinuxHIDTemperatureServices.hpp"
#include "Platform/HostStatistics/LinuxHostStatistics.hpp"
#include "Platform/IORegistry/LinuxIORegistry.hpp"
#include "Platform/IOReport/LinuxIOReport.hpp"
#include "Platform/MachineFacts/LinuxMachineFacts.hpp"
#include "Platform/MetalDeviceProvider/LinuxMetalDeviceProvider.hpp"
#include "Platform/MountedVolumes/LinuxMountedVolumes.hpp"
#include "Platform/NVMeSmartDevices/LinuxNVMeSmartDevices.hpp"
#include "Platform/NettopRunner/LinuxNettopRunner.hpp"
#include "Platform/NetworkInterfaceSource/LinuxNetworkInterfaceSource.hpp"
#include "Platform/PeripheralBatterySource/LinuxPeripheralBatterySource.hpp"
#include "Platform/PowerAssertionSource/LinuxPowerAssertionSource.hpp"
#include "Platform/PowerSources/LinuxPowerSources.hpp"
#include "Platform/ProcessTable/LinuxProcessTable.hpp"
#include "Platform/SMCUserClient/LinuxSMCUserClient.hpp"
#include "Platform/Support/HwmonScan.hpp"
#include "Platform/TCPHandshakeProbe/LinuxTCPHandshakeProbe.hpp"
#include "Platform/ThermalStateSource/LinuxThermalStateSource.hpp"
#include "Platform/VirtualMemoryStatistics/LinuxVirtualMemoryStatistics.hpp"
#include "Platform/WiFiClient/LinuxWiFiClient.hpp"
#include "VexoKesraCore/Readers/SMCClient.hpp"

namespace vexo {

// Some backends receive the SysRoot itself, others receive `root.root()`. The Metal device
// provider, handshake probe, nettop runner, elevation runner, detached-process launcher and clock
// synchronisation are built without the root, so a fixture root does not redirect them.
MachineFacilities LinuxMachine::facilities(const platform::SysRoot& root, MonotonicClock monotonic) {
    using namespace platform;
    // The SMC and the HID temperature stand-ins publish hwmon sensors from one scan.
    auto hwmon = std::make_shared<HwmonScan>(root);
    // Designated initialisers must follow the declaration order of MachineFacilities' members, and
    // any member left out here would stay null.
    return MachineFacilities{
        .root = root,
        .hostStatistics = std::make_shared<LinuxHostStatistics>(root),
        .virtualMemory = std::make_shared<LinuxVirtualMemoryStatistics>(root),
        .machineFacts = std::make_shared<LinuxMachineFacts>(root),
        .ioRegistry = std::make_shared<LinuxIORegistry>(root),
        .ioReport = std::make_shared<LinuxIOReport>(root),
        .metalDevices = std::make_shared<LinuxMetalDeviceProvider>(),
        .smc =
            std::make_shared<SMCClient>(std::make_shared<LinuxSMCUserClient>(root.root(), std::move(monotonic), hwmon)),
        .hidTemperatures = std::make_shared<LinuxHIDTemperatureServices>(root.root(), hwmon),
        .thermalState = std::make_shared<LinuxThermalStateSource>(root.root()),
        .powerSources = std::make_shared<LinuxPowerSources>(root),
        .blockStorage = std::make_shared<LinuxBlockStorageDrivers>(root),
        .mountedVolumes = std::make_shared<LinuxMountedVolumes>(root),
        .nvme = std::make_shared<LinuxNVMeSmartDevices>(root),
        .networkInterfaces = std::make_shared<LinuxNetworkInterfaceSource>(root),
        .handshakeProbe = std::make_shared<LinuxTCPHandshakeProbe>(),
        .nettop = std::make_shared<LinuxNettopRunner>(),
        .wifi = std::make_shared<LinuxWiFiClient>(root),
        .peripheralBatteries = std::make_shared<LinuxPeripheralBatterySource>(root),
        .powerAssertions = std::make_shared<LinuxPowerAssertionSource>(root),
        .processTable = std::make_shared<LinuxProcessTable>(root),
        .displays = std::make_shared<LinuxDisplayConfiguration>(root),
        .elevation = std::make_shared<LinuxElevationRunner>(),
        .detachedProcesses = std::make_shared<LinuxDetachedProcessLauncher>(),
        .clockSynchronisation = std::make_shared<LinuxClockSynchronisation>(),
    };
}

}  // namespace vexo
