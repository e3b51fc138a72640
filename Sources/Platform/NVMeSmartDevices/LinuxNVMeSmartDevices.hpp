#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/NVMeSmartDevices/NVMeSmartDevices.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Linux: controllers from /sys/class/nvme (model from "model"), the log page through the
/// NVMe admin ioctl (Get Log Page 0x02 for all namespaces) on /dev/nvmeN. The ioctl needs
/// CAP_SYS_ADMIN; without it every read fails and the drive counts as not answering.
class LinuxNVMeSmartDevices final : public NVMeSmartDevices {
public:
    explicit LinuxNVMeSmartDevices(SysRoot root = SysRoot{});
    std::optional<std::vector<NVMeService>> services() override;
    int readSmartLog(std::size_t index, LogPage& page) override;

private:
    SysRoot root_;
    std::vector<std::string> controllers_;  // names from the last services() call
};

}  // namespace vexo::platform
