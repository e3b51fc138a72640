#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/HIDTemperatureServices/HIDTemperatureServices.hpp"
#include "Platform/Support/HwmonScan.hpp"
#include "Platform/Support/KeptOpenNumber.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// The HID temperature services on Linux: every thermal zone (product name = its `type`) and every
/// hwmon temperature that the SMC stand-in does not publish as a key (product name = chip name and
/// label). hwmon chips that only mirror a thermal zone or a power supply are left out, so no sensor
/// is listed twice. The sensors are found once, when the client is created; their values are read
/// afresh on every copy.
class LinuxHIDTemperatureServices : public HIDTemperatureServices {
public:
    /// `hwmon` is the hwmon scan shared with the SMC stand-in (one of its own when absent).
    explicit LinuxHIDTemperatureServices(std::filesystem::path root = "/", std::shared_ptr<HwmonScan> hwmon = nullptr);

    bool createClient() override;
    std::optional<std::vector<Service>> copyServices() override;

private:
    struct Sensor {
        std::string product;
        KeptOpenNumber millidegrees;
    };

    SysRoot root_;
    std::shared_ptr<HwmonScan> hwmon_;
    std::mutex mutex_;
    bool created_ = false;
    std::vector<Sensor> sensors_;
};

}  // namespace vexo::platform
