/*
 * Checks HUD presets and the JSON coding of HUDSettings and TraySettings. apply(preset, settings)
 * returns changed settings: each preset enables the HUD and rewrites its own fields, leaving
 * layer, palette, margins, display, pinned sensors and stored origin alone. Decoding reads key by
 * key over the default record, treats null as absent and ignores unknown keys. It throws
 * JSONDecodingError on a value of the wrong kind or an unknown case name. Encoding leaves out
 * optionals that are unset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexoKesraCore/Models/HUDPreset.hpp"
#include "VexoKesraCore/Models/HUDSettings.hpp"
#include "VexoKesraCore/Models/TraySettings.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

using M = KesraMetricKind;

// Moves every field the presets must keep away from its default, so a preset that overwrote one
// would fail the comparison; it also fills the three optionals that add JSON keys.
HUDSettings customised() {
    HUDSettings s = HUDSettings::defaultRecord();
    s.isEnabled = false;
    s.layerLevel = HUDLayerLevel::desktopWidget;
    s.palette = VexoProductPalette::deepCoral;
    s.marginX = 3;
    s.marginY = 4;
    s.showOnAllDisplays = true;
    s.pinnedSensorIDs = {"smc:Tp09", "hid:PMU tdie1"};
    s.customOriginX = 120.5;
    s.customOriginY = -40;
    s.preferredScreenName = "Built-in Retina Display";
    return s;
}

TEST(HUDPreset, RewritesItsFieldsAndKeepsTheRest) {
    const HUDSettings before = customised();
    // Loops over every HUDPreset case, so any preset added later must keep these fields as well.
    for (auto preset : allCases<HUDPreset>()) {
        const HUDSettings after = apply(preset, before);
        EXPECT_TRUE(after.isEnabled) << rawValue(preset);
        EXPECT_EQ(after.layerLevel, before.layerLevel);
        EXPECT_EQ(after.palette, before.palette);
        EXPECT_EQ(after.marginX, before.marginX);
        EXPECT_EQ(after.marginY, before.marginY);
        EXPECT_EQ(after.showOnAllDisplays, before.showOnAllDisplays);
        EXPECT_EQ(after.pinnedSensorIDs, before.pinnedSensorIDs);
        EXPECT_EQ(after.customOriginX, before.customOriginX);
        EXPECT_EQ(after.customOriginY, before.customOriginY);
        EXPECT_EQ(after.preferredScreenName, before.preferredScreenName);
    }
    EXPECT_FALSE(before.isEnabled);  // the argument is a copy

    const HUDSettings ghost = apply(HUDPreset::ghostMinimal, before);
    EXPECT_EQ(ghost.anchor, HUDPositionAnchor::topRight);
    EXPECT_EQ(ghost.layout, HUDLayoutMode::horizontalPill);
    EXPECT_EQ(ghost.themeStyle, HUDThemeStyle::crystalFrost);
    EXPECT_EQ(ghost.opacity, 0.72);
    EXPECT_EQ(ghost.scale, 0.95);
    EXPECT_TRUE(ghost.isClickThrough);
    EXPECT_TRUE(ghost.isPositionLocked);
    EXPECT_EQ(ghost.enabledMetrics, (std::vector<M>{M::cpu, M::memory, M::temperature, M::gpu}));

    const HUDSettings notch = apply(HUDPreset::macBookNotchWings, before);
    EXPECT_EQ(notch.anchor, HUDPositionAnchor::topCenter);
    EXPECT_EQ(notch.layout, HUDLayoutMode::notchIsland);
    EXPECT_EQ(notch.opacity, 0.95);
    EXPECT_TRUE(notch.hideInFullscreen);
    EXPECT_EQ(notch.enabledMetrics, (std::vector<M>{M::cpu, M::clock, M::temperature, M::memory, M::gpu, M::power}));

    const HUDSettings gpu = apply(HUDPreset::gpuRenderWatch, before);
    EXPECT_EQ(gpu.layout, HUDLayoutMode::proTelemetry);
    EXPECT_EQ(gpu.opacity, 0.94);
    EXPECT_EQ(gpu.enabledMetrics, (std::vector<M>{M::cpu, M::clock, M::gpu, M::temperature, M::fan, M::power, M::memory,
                                                  M::virtualMemory}));
}

TEST(HUDPreset, FlagsASecondPresetDoesNotNameSurvive) {
    const HUDSettings top = apply(HUDPreset::minimalistTopBar, HUDSettings::defaultRecord());
    ASSERT_TRUE(top.autoFadeOnHover);
    // developerPro sets autoFadeOnHover back to false and hideInFullscreen to true, so it names
    // both flags.
    const HUDSettings dev = apply(HUDPreset::developerPro, top);
    EXPECT_TRUE(dev.hideInFullscreen);
    EXPECT_FALSE(dev.autoFadeOnHover);
    EXPECT_EQ(dev.layout, HUDLayoutMode::compactCard);
    EXPECT_EQ(dev.opacity, 0.92);
    EXPECT_EQ(dev.enabledMetrics, HUDSettings::defaultRecord().enabledMetrics);

    // isPositionLocked from ghostMinimal survives developerPro, so that preset leaves the flag
    // alone, while it does reset click-through and scale.
    const HUDSettings ghostThenDev = apply(HUDPreset::developerPro, apply(HUDPreset::ghostMinimal, top));
    EXPECT_TRUE(ghostThenDev.isPositionLocked);
    EXPECT_FALSE(ghostThenDev.isClickThrough);
    EXPECT_EQ(ghostThenDev.scale, 1.0);
}

TEST(HUDSettingsJSON, WritesTwentyOneKeysUntilTheOptionalsArePresent) {
    const Json plain = toJSON(HUDSettings::defaultRecord());
    // Unset optionals write no key: 21 keys for the default record, 24 once customOriginX,
    // customOriginY and preferredScreenName hold values.
    EXPECT_EQ(plain.size(), 21u);
    EXPECT_FALSE(plain.contains("customOriginX"));
    const Json full = toJSON(customised());
    EXPECT_EQ(full.size(), 24u);
    // Enum cases are written by their case name.
    EXPECT_EQ(full["palette"], "deepCoral");
    EXPECT_EQ(fromJSON<HUDSettings>(full), customised());
}

TEST(HUDSettingsJSON, ReadsKeyByKeyAndFailsOnWrongKinds) {
    HUDSettings disabled = HUDSettings::defaultRecord();
    disabled.isEnabled = false;
    // Missing keys keep their default and an unknown key is skipped, so one given key yields the
    // default record with only that field changed.
    EXPECT_EQ(fromJSON<HUDSettings>(Json::parse(R"({"isEnabled": false, "unknown": [1]})")), disabled);
    EXPECT_EQ(fromJSON<HUDSettings>(Json::object()), HUDSettings::defaultRecord());
    // Null counts as absent: an optional stays unset and a list keeps its default instead of
    // emptying; only an explicit empty array clears the metrics.
    EXPECT_EQ(fromJSON<HUDSettings>(Json::parse(R"({"opacity": null, "customOriginX": null, "enabledMetrics": null})")),
              HUDSettings::defaultRecord());
    EXPECT_TRUE(fromJSON<HUDSettings>(Json::parse(R"({"enabledMetrics": []})")).enabledMetrics.empty());

    // Each text fails for one reason: a case name with wrong letter case or not defined, a string
    // or integer where a number or Boolean is expected, a string instead of a list, one unknown
    // element inside a list, or an array at the top level.
    for (const char* bad : {R"({"anchor": "TopRight"})", R"({"opacity": "0.5"})", R"({"isEnabled": 1})",
                            R"({"palette": "emerald"})", R"({"enabledMetrics": ["cpu", "Disk"]})",
                            R"({"pinnedSensorIDs": "smc:Tp09"})", R"({"customOriginY": "12"})", "[]"}) {
        EXPECT_THROW(fromJSON<HUDSettings>(Json::parse(bad)), JSONDecodingError) << bad;
    }
}

TEST(TraySettingsJSON, ReadsKeyByKeyAndRoundTrips) {
    const TraySettings d = TraySettings::defaultRecord();
    EXPECT_EQ(d.enabledMetrics, (std::vector<M>{M::cpu, M::memory, M::virtualMemory, M::temperature, M::gpu}));
    EXPECT_EQ(fromJSON<TraySettings>(Json::object()), d);
    TraySettings icon = d;
    icon.style = TrayDisplayStyle::iconOnly;
    EXPECT_EQ(fromJSON<TraySettings>(Json::parse(R"({"style": "iconOnly"})")), icon);
    const TraySettings nulls =
        fromJSON<TraySettings>(Json::parse(R"({"useSemanticColors": null, "useSeparateItems": null})"));
    // Null keys keep the tray defaults, true for semantic colours and false for separate items.
    EXPECT_TRUE(nulls.useSemanticColors);
    EXPECT_FALSE(nulls.useSeparateItems);
    EXPECT_TRUE(fromJSON<TraySettings>(Json::parse(R"({"enabledMetrics": []})")).enabledMetrics.empty());
    EXPECT_THROW(fromJSON<TraySettings>(Json::parse(R"({"style": "StackedPro"})")), JSONDecodingError);
    // The default tray record writes six keys, and a changed style survives a round trip.
    EXPECT_EQ(toJSON(d).size(), 6u);
    EXPECT_EQ(fromJSON<TraySettings>(toJSON(icon)), icon);
}

}  // namespace
}  // namespace vexo
