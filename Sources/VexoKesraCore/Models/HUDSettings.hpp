#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/HUDLayerLevel.hpp"
#include "VexoKesraCore/Models/HUDLayoutMode.hpp"
#include "VexoKesraCore/Models/HUDPositionAnchor.hpp"
#include "VexoKesraCore/Models/HUDThemeStyle.hpp"
#include "VexoKesraCore/Models/KesraMetricKind.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"
#include "VexoKit/Utilities/VexoProductPalette.hpp"

namespace vexo {

/// The floating desktop HUD's settings. No ranges are enforced here: opacity, scale and
/// margins are stored as given and the window controller and the designer apply their own
/// limits. Stored HUD origins are in y-up screen coordinates.
struct HUDSettings {
    bool isEnabled;
    HUDPositionAnchor anchor;
    HUDLayoutMode layout;
    HUDLayerLevel layerLevel;
    HUDThemeStyle themeStyle;
    VexoProductPalette palette;
    double opacity;
    double scale;
    double marginX;
    double marginY;
    bool isPositionLocked;
    bool isClickThrough;
    bool autoFadeOnHover;
    bool hideInFullscreen;
    bool kesraGlowOnAlert;
    bool showOnAllDisplays;
    bool showSparklines;
    bool showPerCoreBars;
    bool showTopProcesses;
    /// Metrics shown, in display order.
    std::vector<KesraMetricKind> enabledMetrics;
    /// Pinned temperature sensors by reading identifier ("smc:…" or "hid:…").
    std::vector<std::string> pinnedSensorIDs;
    std::optional<double> customOriginX;
    std::optional<double> customOriginY;
    std::optional<std::string> preferredScreenName;

    /// The record of the default settings document; it also supplies the value of every
    /// key missing from a stored record.
    static HUDSettings defaultRecord();

    bool operator==(const HUDSettings&) const = default;
};

/// Writes every key (the three optionals only when present); reads key by key, a missing or
/// null key taking its default, a present key of the wrong kind failing the record.
template <>
struct JSONCoder<HUDSettings> {
    static Json encode(const HUDSettings& value);
    static HUDSettings decode(const Json& json);
};

}  // namespace vexo
