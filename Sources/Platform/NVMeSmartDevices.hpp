#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/SysRoot.hpp"

namespace vexo::platform {

/// One NVMe controller as the health reader sees it: the naming properties it reports.
struct NVMeService {
    /// Absent when the controller's properties could not be read.
    struct Properties {
        std::optional<std::string> productName;  // "Device Characteristics" / "Product Name"
        std::optional<std::string> modelNumber;  // "Model Number"
        bool operator==(const Properties&) const = default;
    };
    std::optional<Properties> properties;
    bool operator==(const NVMeService&) const = default;
};

/// The NVMe drives and their SMART / Health Information log page (512 bytes).
class NVMeSmartDevices {
public:
    using LogPage = std::array<std::uint8_t, 512>;
    virtual ~NVMeSmartDevices() = default;
    /// No value when the controllers cannot be listed.
    virtual std::optional<std::vector<NVMeService>> services() = 0;
    /// Reads the log page of service `index` into `page`; 0 on success, an error number otherwise.
    virtual int readSmartLog(std::size_t index, LogPage& page) = 0;
};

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

/// Scripted drives for tests: one page or error per service, and a count of reads.
class FakeNVMeSmartDevices final : public NVMeSmartDevices {
public:
    struct Drive {
        NVMeService service;
        int result = 0;  // 0 answers with `page`
        LogPage page{};
    };
    std::optional<std::vector<Drive>> drives = std::vector<Drive>{};
    int reads = 0;

    std::optional<std::vector<NVMeService>> services() override;
    int readSmartLog(std::size_t index, LogPage& page) override;
};

}  // namespace vexo::platform
