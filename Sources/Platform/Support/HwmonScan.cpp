/*
 * Keeps one shared inventory, built on first use under the mutex. `rescan` replaces it, while
 * earlier `shared_ptr` holders keep the old one.
 */
#include "Platform/Support/HwmonScan.hpp"

#include <utility>

namespace vexo::platform {

HwmonScan::HwmonScan(SysRoot root) : root_(std::move(root)) {}

std::shared_ptr<const HwmonInventory> HwmonScan::inventory() {
    std::lock_guard lock(mutex_);
    // The first caller scans while holding the lock. Concurrent callers wait and then receive the
    // same inventory.
    if (!current_) current_ = std::make_shared<const HwmonInventory>(HwmonInventory::scan(root_));
    return current_;
}

std::shared_ptr<const HwmonInventory> HwmonScan::rescan() {
    // Scans before taking the lock, so `inventory()` callers are not held up by a rescan.
    auto fresh = std::make_shared<const HwmonInventory>(HwmonInventory::scan(root_));
    std::lock_guard lock(mutex_);
    current_ = fresh;
    return fresh;
}

}  // namespace vexo::platform
