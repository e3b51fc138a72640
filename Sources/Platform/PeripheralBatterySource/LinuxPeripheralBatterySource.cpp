/*
 * Scans the power_supply entries under the root and keeps those whose scope reads "Device". Each
 * service is filled from the capacity and model_name files and from the last path component of the
 * entry's `device` link. That name yields a transport only when it has the HID device shape and
 * one of two known buses.
 */
#include "Platform/PeripheralBatterySource/LinuxPeripheralBatterySource.hpp"

#include <cctype>
#include <filesystem>

#include "VexoKit/Text/UTF8Decoder.hpp"

namespace vexo::platform {

LinuxPeripheralBatterySource::LinuxPeripheralBatterySource(SysRoot root) : root_(std::move(root)) {}

std::optional<std::string> LinuxPeripheralBatterySource::transportOfHIDDevice(std::string_view name) {
    // Positions 4, 9 and 14 must hold the separators and every other position a hexadecimal digit;
    // for example "0005:046D:B023.0003" gives Bluetooth.
    if (name.size() != 19 || name[4] != ':' || name[9] != ':' || name[14] != '.') return std::nullopt;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i == 4 || i == 9 || i == 14) continue;
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    }
    const std::string_view bus = name.substr(0, 4);
    if (bus == "0005") return std::string("Bluetooth");
    if (bus == "0003") return std::string("USB");
    return std::nullopt;
}

std::vector<PeripheralBatterySource::Service> LinuxPeripheralBatterySource::services() {
    std::vector<Service> found;
    for (const auto& name : root_.list("sys/class/power_supply")) {
        const std::string dir = "sys/class/power_supply/" + name;
        if (root_.readTrimmed(dir + "/scope") != "Device") continue;
        Service service;
        service.batteryPercent = root_.readInt64(dir + "/capacity");
        if (auto text = root_.readText(dir + "/model_name", 4096)) {
            // Only one trailing newline is removed, because the product is kept otherwise
            // untrimmed.
            if (!text->empty() && text->back() == '\n') text->pop_back();
            service.product = UTF8Decoder::decodeReplacing(*text);
        }
        if (const auto target = root_.readLink(dir + "/device")) {
            service.transport = transportOfHIDDevice(std::filesystem::path(*target).filename().string());
        }
        found.push_back(std::move(service));
    }
    return found;
}

}  // namespace vexo::platform
