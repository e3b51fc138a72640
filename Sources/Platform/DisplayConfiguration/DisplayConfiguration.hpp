#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vexo::platform {

/// The displays the graphics system drives, as its display list reports them.
class DisplayConfiguration {
public:
    struct Display {
        std::uint32_t displayID = 0;
        bool isBuiltin = false;
        /// Refresh rate of the display's current mode in Hz (0 when the mode does not say); none when
        /// the display has no mode to report.
        std::optional<double> refreshRate;
    };

    virtual ~DisplayConfiguration() = default;

    /// The online displays in the system's order; none when the list cannot be read.
    virtual std::optional<std::vector<Display>> onlineDisplays() const = 0;
};

}  // namespace vexo::platform
