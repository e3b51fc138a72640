/*
 * Answers registry queries by sending each known class or name to its Linux property builder,
 * which reads sysfs afresh on every call. An unknown class or name, or a builder that finds
 * nothing, gives an empty list rather than none, so neither query reports failure here.
 */
#include "Platform/IORegistry/LinuxIORegistry.hpp"

#include "Platform/IORegistry/LinuxAcceleratorProperties.hpp"
#include "Platform/IORegistry/LinuxPowerManagerProperties.hpp"
#include "Platform/IORegistry/LinuxSmartBatteryProperties.hpp"

namespace vexo::platform {

// drm_ is built from root_, which works because root_ is declared first and so is initialized
// first; swapping the two members would hand DRMSysfs a root that is not yet constructed.
LinuxIORegistry::LinuxIORegistry(SysRoot root) : root_(std::move(root)), drm_(root_) {}

std::optional<std::vector<IORegistry::Service>> LinuxIORegistry::copyMatchingServices(
    std::string_view className) const {
    std::vector<Service> services;
    if (className == "AppleSmartBattery") {
        // With no battery the list is empty; it never holds a service whose properties are none.
        if (auto battery = LinuxSmartBatteryProperties::read(root_)) services.emplace_back(std::move(battery));
    } else if (className == "IOAccelerator") {
        for (auto& accelerator : LinuxAcceleratorProperties::read(drm_)) services.emplace_back(std::move(accelerator));
    }
    return services;
}

std::optional<std::vector<IORegistry::Service>> LinuxIORegistry::copyServicesNamed(std::string_view name) const {
    std::vector<Service> services;
    if (name == "pmgr") {
        if (auto manager = LinuxPowerManagerProperties::read(root_, drm_)) services.emplace_back(std::move(manager));
    }
    return services;
}

}  // namespace vexo::platform
