#pragma once

#include <memory>
#include <mutex>

#include "Platform/Support/HwmonInventory.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// One hwmon scan shared by the backends that publish hwmon sensors (the SMC and the HID
/// temperature stand-ins): the machine lists its chips once, and both agree on which of them
/// publishes which sensor. Scans on first use; thread-safe.
class HwmonScan {
public:
    explicit HwmonScan(SysRoot root);

    /// The inventory of the first call, the same on every later call until `rescan`.
    std::shared_ptr<const HwmonInventory> inventory();
    /// Scans again and keeps the result (a backend that found nothing looks again later).
    std::shared_ptr<const HwmonInventory> rescan();

private:
    const SysRoot root_;
    std::mutex mutex_;
    std::shared_ptr<const HwmonInventory> current_;
};

}  // namespace vexo::platform
