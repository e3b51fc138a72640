#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// What `/sys/class/drm` tells about graphics devices and their display connectors.
class DRMSysfs {
public:
    struct Connector {
        std::string entry;  ///< e.g. "card0-eDP-1"
        int card = 0;
        std::string type;  ///< e.g. "eDP", "HDMI-A", "DP"
        std::optional<std::uint32_t> connectorID;
    };

    /// The graphics devices ("card0", "card1", …) in card-number order.
    static std::vector<std::string> cards(const SysRoot& root);
    /// Every display connector, ordered by card and then connector id (else name).
    static std::vector<Connector> connectors(const SysRoot& root);
    /// The GPU clock levels of the first device that reports any, ascending, in MHz: amdgpu's
    /// `pp_dpm_sclk` levels, or i915's lowest and highest hardware clocks (`gt_RPn_freq_mhz`,
    /// `gt_RP0_freq_mhz`). Empty when no device reports its clocks.
    static std::vector<std::uint32_t> gpuFrequencyTableMHz(const SysRoot& root);
};

}  // namespace vexo::platform
