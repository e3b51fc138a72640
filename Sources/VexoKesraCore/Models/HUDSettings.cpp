/*
 * Defines the default HUD settings record and its JSON coding. Decoding starts from the default
 * record and falls back on it key by key, so a stored document from an older or partial save still
 * yields a complete record. Encoding writes each field under its member name, and decoding reads
 * the same names back.
 */
#include "VexoKesraCore/Models/HUDSettings.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

// The nine enabled metrics match developerPro's list in the same order. Nothing is pinned and
// there is no custom origin or preferred screen, so the HUD starts at its top-right anchor with 16
// and 14 margins.
HUDSettings HUDSettings::defaultRecord() {
    // These are designated initialisers, so the fields must keep the declaration order of the
    // header. Adding a member means inserting it here, in encode and in decode at the same
    // position.
    return HUDSettings{
        .isEnabled = true,
        .anchor = HUDPositionAnchor::topRight,
        .layout = HUDLayoutMode::compactCard,
        .layerLevel = HUDLayerLevel::alwaysOnTop,
        .themeStyle = HUDThemeStyle::tintrelle,
        .palette = VexoProductPalette::deepEmerald,
        .opacity = 0.9,
        .scale = 1.0,
        .marginX = 16,
        .marginY = 14,
        .isPositionLocked = false,
        .isClickThrough = false,
        .autoFadeOnHover = false,
        .hideInFullscreen = false,
        .kesraGlowOnAlert = true,
        .showOnAllDisplays = false,
        .showSparklines = true,
        .showPerCoreBars = true,
        .showTopProcesses = true,
        .enabledMetrics = {KesraMetricKind::cpu, KesraMetricKind::clock, KesraMetricKind::memory,
                           KesraMetricKind::virtualMemory, KesraMetricKind::temperature, KesraMetricKind::gpu,
                           KesraMetricKind::fan, KesraMetricKind::power, KesraMetricKind::network},
        .pinnedSensorIDs = {},
        .customOriginX = std::nullopt,
        .customOriginY = std::nullopt,
        .preferredScreenName = std::nullopt,
    };
}

// The key strings must match the decode side one for one. A key renamed only here would make every
// stored value for it silently fall back to its default on reading.
Json JSONCoder<HUDSettings>::encode(const HUDSettings& v) {
    return JSONObjectWriter()
        .field("isEnabled", v.isEnabled)
        .field("anchor", v.anchor)
        .field("layout", v.layout)
        .field("layerLevel", v.layerLevel)
        .field("themeStyle", v.themeStyle)
        .field("palette", v.palette)
        .field("opacity", v.opacity)
        .field("scale", v.scale)
        .field("marginX", v.marginX)
        .field("marginY", v.marginY)
        .field("isPositionLocked", v.isPositionLocked)
        .field("isClickThrough", v.isClickThrough)
        .field("autoFadeOnHover", v.autoFadeOnHover)
        .field("hideInFullscreen", v.hideInFullscreen)
        .field("kesraGlowOnAlert", v.kesraGlowOnAlert)
        .field("showOnAllDisplays", v.showOnAllDisplays)
        .field("showSparklines", v.showSparklines)
        .field("showPerCoreBars", v.showPerCoreBars)
        .field("showTopProcesses", v.showTopProcesses)
        .field("enabledMetrics", v.enabledMetrics)
        .field("pinnedSensorIDs", v.pinnedSensorIDs)
        .field("customOriginX", v.customOriginX)
        .field("customOriginY", v.customOriginY)
        .field("preferredScreenName", v.preferredScreenName)
        .take();
}

// A missing key takes the default record's value. For example, a stored document holding only
// opacity 0.5 decodes to the default record with opacity 0.5.
HUDSettings JSONCoder<HUDSettings>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // This is a local copy of the defaults, which is why its two vectors can be moved into the
    // fallback arguments instead of copied.
    HUDSettings d = HUDSettings::defaultRecord();
    return HUDSettings{
        .isEnabled = r.value("isEnabled", d.isEnabled),
        .anchor = r.value("anchor", d.anchor),
        .layout = r.value("layout", d.layout),
        .layerLevel = r.value("layerLevel", d.layerLevel),
        .themeStyle = r.value("themeStyle", d.themeStyle),
        .palette = r.value("palette", d.palette),
        .opacity = r.value("opacity", d.opacity),
        .scale = r.value("scale", d.scale),
        .marginX = r.value("marginX", d.marginX),
        .marginY = r.value("marginY", d.marginY),
        .isPositionLocked = r.value("isPositionLocked", d.isPositionLocked),
        .isClickThrough = r.value("isClickThrough", d.isClickThrough),
        .autoFadeOnHover = r.value("autoFadeOnHover", d.autoFadeOnHover),
        .hideInFullscreen = r.value("hideInFullscreen", d.hideInFullscreen),
        .kesraGlowOnAlert = r.value("kesraGlowOnAlert", d.kesraGlowOnAlert),
        .showOnAllDisplays = r.value("showOnAllDisplays", d.showOnAllDisplays),
        .showSparklines = r.value("showSparklines", d.showSparklines),
        .showPerCoreBars = r.value("showPerCoreBars", d.showPerCoreBars),
        .showTopProcesses = r.value("showTopProcesses", d.showTopProcesses),
        .enabledMetrics = r.value("enabledMetrics", std::move(d.enabledMetrics)),
        .pinnedSensorIDs = r.value("pinnedSensorIDs", std::move(d.pinnedSensorIDs)),
        .customOriginX = r.optional<double>("customOriginX"),
        .customOriginY = r.optional<double>("customOriginY"),
        .preferredScreenName = r.optional<std::string>("preferredScreenName"),
    };
}

}  // namespace vexo
