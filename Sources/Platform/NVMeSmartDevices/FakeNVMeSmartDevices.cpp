/*
 * Scripted NVMe drives: services() mirrors each drive's service, and each log read is counted,
 * then answered with that drive's page or error code.
 */
#include "Platform/NVMeSmartDevices/FakeNVMeSmartDevices.hpp"

#include <cerrno>

namespace vexo::platform {

std::optional<std::vector<NVMeService>> FakeNVMeSmartDevices::services() {
    if (!drives) return std::nullopt;
    std::vector<NVMeService> out;
    for (const auto& d : *drives) out.push_back(d.service);
    return out;
}

int FakeNVMeSmartDevices::readSmartLog(std::size_t index, LogPage& page) {
    ++reads;
    // No drive list, or an index past its end, gives ENODEV.
    if (!drives || index >= drives->size()) return ENODEV;
    const auto& drive = (*drives)[index];
    if (drive.result == 0) page = drive.page;
    return drive.result;
}

}  // namespace vexo::platform
