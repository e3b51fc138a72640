#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

}  // namespace vexo::platform
