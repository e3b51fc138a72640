#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// What `/sys/class/drm` tells about graphics devices and their display connectors.
///
/// The backends that ask it on every sample (accelerators, displays) keep one each. A machine
/// without any DRM device (no graphics driver, as in a container or on a headless server) gets one
/// only when a driver loads later, a hot-plugged GPU's for one: a listing that finds nothing is
/// therefore kept for `kEmptyRecheck` before the folder is looked at again. A folder with devices
/// is listed afresh on every call. Thread-safe.
class DRMSysfs {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// How long a listing that found no entry stands.
    static constexpr std::chrono::seconds kEmptyRecheck{10};

    struct Connector {
        std::string entry;  ///< e.g. "card0-eDP-1"
        int card = 0;
        std::string type;  ///< e.g. "eDP", "HDMI-A", "DP"
        std::optional<std::uint32_t> connectorID;
    };

    /// `clock` measures the recheck (the steady clock when empty).
    explicit DRMSysfs(SysRoot root, Clock clock = {});
    DRMSysfs(const DRMSysfs&) = delete;
    DRMSysfs& operator=(const DRMSysfs&) = delete;

    const SysRoot& root() const { return root_; }

    /// The graphics devices ("card0", "card1", …) in card-number order.
    std::vector<std::string> cards() const;
    /// Every display connector, ordered by card and then connector id (else name).
    std::vector<Connector> connectors() const;
    /// The GPU clock levels of the first device that reports any, ascending, in MHz: amdgpu's
    /// `pp_dpm_sclk` levels, or i915's lowest and highest hardware clocks (`gt_RPn_freq_mhz`,
    /// `gt_RP0_freq_mhz`). Empty when no device reports its clocks.
    std::vector<std::uint32_t> gpuFrequencyTableMHz() const;

private:
    /// The folder's entries, sorted; none while a listing that found none is still standing.
    std::vector<std::string> entries() const;

    const SysRoot root_;
    Clock clock_;
    mutable std::mutex mutex_;
    /// When the last listing found nothing; absent while the last one found entries.
    mutable std::optional<std::chrono::steady_clock::time_point> foundNothingAt_;
};

}  // namespace vexo::platform
