#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// The temperature inputs and fans of `/sys/class/hwmon`, with the SMC key that the virtual SMC
/// gives each temperature it publishes. The SMC stand-in and the HID temperature stand-in share
/// this one scan, so a sensor is published by exactly one of them.
class HwmonInventory {
public:
    struct Temperature {
        std::string chip;                  // the chip's "name"
        std::optional<std::string> label;  // tempN_label, trimmed
        int index = 0;                     // N of tempN_input
        std::string inputPath;             // relative to the root, millidegrees Celsius
        std::optional<std::string> smcKey;
    };

    struct Fan {
        std::string chip;
        int index = 0;          // N of fanN_input
        std::string inputPath;  // RPM
        std::optional<std::string> minPath;
        std::optional<std::string> maxPath;
        std::optional<std::string> targetPath;
        std::optional<std::string> pwmPath;        // pwmN, duty 0 to 255
        std::optional<std::string> pwmEnablePath;  // pwmN_enable: 1 manual, 2 and above automatic
    };

    std::vector<Temperature> temperatures;
    std::vector<Fan> fans;

    /// Scans every hwmon chip under the root, in the kernel's numbering order.
    static HwmonInventory scan(const SysRoot& root);
};

}  // namespace vexo::platform
