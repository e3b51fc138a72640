#include "VexoKesraCore/Readers/DisplayTelemetryReader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace vexo {

namespace {

constexpr std::int64_t kFallbackRefreshHz = 60;

/// The refresh rate to the nearest whole number (halves away from zero); a rate that is not a
/// finite number or does not fit counts as the fallback rate.
std::int64_t roundedRefresh(const std::optional<double>& rate) {
    if (!rate || !std::isfinite(*rate) || std::fabs(*rate) >= 9.0e18) return kFallbackRefreshHz;
    return std::llround(*rate);
}

}  // namespace

std::vector<DisplayRefreshSnapshot> DisplayTelemetryReader::sampleCoreGraphics(
    const platform::DisplayConfiguration& displays) {
    std::vector<DisplayRefreshSnapshot> result;
    const auto online = displays.onlineDisplays();
    if (!online || online->empty()) return result;
    result.reserve(online->size());
    std::size_t position = 0;
    for (const auto& display : *online) {
        ++position;
        result.push_back(DisplayRefreshSnapshot{
            .id = "cg-" + std::to_string(display.displayID),
            .displayName =
                display.isBuiltin ? std::string("Built-in Display") : "External Display #" + std::to_string(position),
            .maxRefreshHz = std::max(roundedRefresh(display.refreshRate), kFallbackRefreshHz),
            .currentEDRHeadroom = 1.0,
            .potentialEDRHeadroom = display.isBuiltin ? 16.0 : 1.0,
            .isBuiltIn = display.isBuiltin,
        });
    }
    return result;
}

}  // namespace vexo
