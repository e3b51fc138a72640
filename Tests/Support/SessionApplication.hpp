#pragma once

// The application as the desktop session tests meet it: the titles its windows are found by, the
// tray row and settings the panel tests give it, and the one setting they read back from its
// stored document.

#include <exception>
#include <optional>

#include <nlohmann/json.hpp>

#include "Support/DesktopSession.hpp"

namespace vexo::testing {

/// The Studio window's title.
inline constexpr const char* kStudioTitle = "VexoKesra — by Morvane";
/// The floating HUD's title.
inline constexpr const char* kHUDTitle = "VexoKesra HUD";

/// A tray row of separate items: the brand mark, the network and the CPU, in that order, as a
/// panel shows it.
inline constexpr const char* kNetworkAndCPURow = "brand, network, cpu";
/// The stored document that makes that row, without the HUD; the Studio window opens at the start.
inline constexpr const char* kNetworkAndCPURowSettings =
    R"({"tray": {"useSeparateItems": true, "enabledMetrics": ["network", "cpu"]}, "hud": {"isEnabled": false}})";

/// Whether the stored settings have the floating HUD on; none while the document is missing, does
/// not parse or holds no such setting.
inline std::optional<bool> hudEnabled(const DesktopSession& session) {
    try {
        const auto config = nlohmann::json::parse(readFile(session.dataHome() / "VexoKesra" / "config.json"));
        return config.at("hud").at("isEnabled").get<bool>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace vexo::testing
