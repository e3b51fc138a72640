#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "Platform/DisplayConfiguration/DisplayConfiguration.hpp"
#include "Platform/Support/DRMSysfs.hpp"
#include "Platform/Support/SysRoot.hpp"

namespace vexo::platform {

/// Displays from the DRM connectors under `/sys/class/drm`: a connector whose `status` is
/// "connected" and that is not `disabled` is an online display. Its number is the connector's
/// `connector_id` (else its position among all connectors, counting from 1); eDP, LVDS and DSI
/// panels are built in. Sysfs does not expose the active mode, so the refresh rate is the one of the
/// display's preferred mode (the first detailed timing of its EDID); without an EDID timing the
/// display has no mode to report. A missing or empty DRM folder is looked at again no more
/// than every `DRMSysfs::kEmptyRecheck`.
class LinuxDisplayConfiguration final : public DisplayConfiguration {
public:
    explicit LinuxDisplayConfiguration(SysRoot root = SysRoot());

    std::optional<std::vector<Display>> onlineDisplays() const override;

    /// Refresh rate in Hz of the first detailed timing descriptor of an EDID block.
    static std::optional<double> preferredRefreshRate(std::string_view edid);

private:
    SysRoot root_;
    DRMSysfs drm_;
};

}  // namespace vexo::platform
