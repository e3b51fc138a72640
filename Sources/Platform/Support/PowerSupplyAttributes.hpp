#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// The attributes of one `/sys/class/power_supply/<name>` entry. They come from its `uevent` file in
/// one read (so a battery is queried once, not once per attribute); without a readable `uevent`,
/// each attribute is read from its own file. Attribute names are the sysfs ones ("voltage_now").
class PowerSupplyAttributes {
public:
    PowerSupplyAttributes(const SysRoot& root, std::string name);

    /// Every supply under `/sys/class/power_supply`, in name order.
    static std::vector<PowerSupplyAttributes> all(const SysRoot& root);

    const std::string& name() const { return name_; }
    std::optional<std::string> text(std::string_view attribute) const;
    std::optional<std::int64_t> integer(std::string_view attribute) const;
    /// `integer` when it is above zero.
    std::optional<std::int64_t> positive(std::string_view attribute) const;

    /// A battery that powers this machine (not a peripheral's): type "Battery", scope not "Device",
    /// and not reported absent.
    bool isSystemBattery() const;
    /// A supply that feeds this machine from outside (mains, USB, wireless), not a peripheral's.
    bool isAdapter() const;
    /// An adapter that reports itself online.
    bool isOnlineAdapter() const;

private:
    const SysRoot* root_;
    std::string name_;
    bool haveUevent_ = false;
    std::vector<std::pair<std::string, std::string>> uevent_;
};

}  // namespace vexo::platform
