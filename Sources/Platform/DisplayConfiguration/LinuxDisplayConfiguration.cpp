/*
 * Builds the online display list from the connectors DRMSysfs reports, filtering them by their
 * status and enabled files, and takes each refresh rate from the first detailed timing of the
 * display's EDID.
 */
#include "Platform/DisplayConfiguration/LinuxDisplayConfiguration.hpp"

#include <array>

namespace vexo::platform {

namespace {

constexpr std::array<unsigned char, 8> kEDIDHeader{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::size_t kFirstTiming = 54;

bool isBuiltInType(std::string_view type) {
    return type == "eDP" || type == "LVDS" || type == "DSI";
}

}  // namespace

// root_ is declared before drm_, so it is already set when drm_ is built from it.
LinuxDisplayConfiguration::LinuxDisplayConfiguration(SysRoot root) : root_(std::move(root)), drm_(root_) {}

// Example: a pixel clock of 14850 (148.5 MHz) with 1920 + 280 horizontal and 1080 + 45 vertical
// gives 2200 × 1125 = 2475000 pixels per frame, so exactly 60 Hz. A block under 128 bytes or with
// another header gives none.
std::optional<double> LinuxDisplayConfiguration::preferredRefreshRate(std::string_view edid) {
    if (edid.size() < 128) return std::nullopt;
    for (std::size_t i = 0; i < kEDIDHeader.size(); ++i) {
        if (static_cast<unsigned char>(edid[i]) != kEDIDHeader[i]) return std::nullopt;
    }
    const auto byte = [&](std::size_t offset) {
        return static_cast<unsigned>(static_cast<unsigned char>(edid[kFirstTiming + offset]));
    };
    const unsigned pixelClock10kHz = byte(0) | (byte(1) << 8);
    if (pixelClock10kHz == 0) return std::nullopt;  // a display descriptor, not a timing
    // Byte 4's high nibble supplies bits 8 to 11 of the active width and its low nibble those of
    // the blanking; byte 7 does the same vertically.
    const unsigned hActive = byte(2) | ((byte(4) & 0xF0u) << 4);
    const unsigned hBlank = byte(3) | ((byte(4) & 0x0Fu) << 8);
    const unsigned vActive = byte(5) | ((byte(7) & 0xF0u) << 4);
    const unsigned vBlank = byte(6) | ((byte(7) & 0x0Fu) << 8);
    const double pixelsPerFrame = static_cast<double>(hActive + hBlank) * static_cast<double>(vActive + vBlank);
    if (pixelsPerFrame <= 0) return std::nullopt;
    return static_cast<double>(pixelClock10kHz) * 10000.0 / pixelsPerFrame;
}

std::optional<std::vector<DisplayConfiguration::Display>> LinuxDisplayConfiguration::onlineDisplays() const {
    std::vector<Display> displays;
    std::uint32_t position = 0;
    for (const auto& connector : drm_.connectors()) {
        // Counted before the filters, so the fallback ID is the place among all connectors, not
        // among displays.
        ++position;
        const std::string dir = "sys/class/drm/" + connector.entry;
        if (root_.readTrimmed(dir + "/status") != "connected") continue;
        // Only an explicit "disabled" excludes; an unreadable enabled file lets the connector
        // through.
        if (root_.readTrimmed(dir + "/enabled") == "disabled") continue;
        Display display;
        display.displayID = connector.connectorID.value_or(position);
        display.isBuiltin = isBuiltInType(connector.type);
        // At most 32 KiB is read; an unreadable EDID leaves refreshRate empty.
        if (const auto edid = root_.readText(dir + "/edid", 32 * 1024))
            display.refreshRate = preferredRefreshRate(*edid);
        displays.push_back(display);
    }
    return displays;
}

}  // namespace vexo::platform
