/*
 * Keeps each preset's English title, Turkish title and symbol name in one table indexed by the
 * enum's ordinal. It applies a preset by overwriting chosen fields of a HUD settings copy. The
 * static_assert ties the table length to the EnumTraits case count, so adding a preset without its
 * texts fails to compile. Because apply takes the settings by value, edits them and returns them,
 * the caller's record is left untouched.
 */
#include "VexoKesraCore/Models/HUDPreset.hpp"

#include <cstddef>

namespace vexo {

namespace {

// This is one table row. The views point at string literals, so every view the lookups return
// stays valid for the whole program.
struct PresetTexts {
    std::string_view titleEN;
    std::string_view titleTR;
    std::string_view symbolName;
};

// Indexed by the case's position in declaration order.
constexpr std::array<PresetTexts, 5> kPresetTexts{{
    {"Developer Pro", "Geliştirici Pro", "chevron.left.forwardslash.chevron.right"},
    {"Minimal Top Bar", "Minimal Üst Bar", "rectangle.topthird.inset.filled"},
    {"AI / GPU Render", "AI / GPU Render", "flame.fill"},
    {"Notch Wings", "Çentik Kanatları", "macbook"},
    {"Ghost Pill", "Hayalet Hap", "cursorarrow.slash"},
}};

static_assert(kPresetTexts.size() == EnumTraits<HUDPreset>::cases.size());

// The enum is cast to its ordinal. An out-of-range value falls back to row 0, so a preset cast
// from 7 gets the Developer Pro texts.
const PresetTexts& presetTexts(HUDPreset preset) {
    const auto index = static_cast<std::size_t>(preset);
    return kPresetTexts[index < kPresetTexts.size() ? index : 0];
}

}  // namespace

std::string_view titleEN(HUDPreset preset) {
    return presetTexts(preset).titleEN;
}
std::string_view titleTR(HUDPreset preset) {
    return presetTexts(preset).titleTR;
}
std::string_view symbolName(HUDPreset preset) {
    return presetTexts(preset).symbolName;
}

// Each case assigns only the fields it names. layerLevel, palette and the margins are never
// touched. Applying presets one after another can therefore keep flags from an earlier one:
// minimalistTopBar followed by developerPro leaves hideInFullscreen true.
HUDSettings apply(HUDPreset preset, HUDSettings s) {
    using M = KesraMetricKind;
    // Every preset turns the HUD on. A value outside the cases matches no branch and returns with
    // only this change.
    s.isEnabled = true;
    switch (preset) {
        case HUDPreset::developerPro:
            s.anchor = HUDPositionAnchor::topRight;
            s.layout = HUDLayoutMode::compactCard;
            s.themeStyle = HUDThemeStyle::tintrelle;
            s.opacity = 0.92;
            s.scale = 1.0;
            s.isClickThrough = false;
            // Only this preset turns auto-fade off. minimalistTopBar turns it on, and the rest
            // leave it as they found it.
            s.autoFadeOnHover = false;
            s.showSparklines = true;
            s.showPerCoreBars = true;
            // The same nine metrics in the same order as the default record, so this preset
            // restores the default metric list.
            s.enabledMetrics = {M::cpu, M::clock, M::memory, M::virtualMemory, M::temperature,
                                M::gpu, M::fan,   M::power,  M::network};
            break;
        case HUDPreset::minimalistTopBar:
            s.anchor = HUDPositionAnchor::topRight;
            s.layout = HUDLayoutMode::topBar;
            s.themeStyle = HUDThemeStyle::obsidianGlass;
            s.opacity = 0.88;
            s.scale = 1.0;
            s.isClickThrough = false;
            s.autoFadeOnHover = true;
            s.hideInFullscreen = true;
            s.enabledMetrics = {M::cpu, M::clock, M::memory, M::temperature, M::gpu};
            break;
        case HUDPreset::gpuRenderWatch:
            s.anchor = HUDPositionAnchor::topRight;
            s.layout = HUDLayoutMode::proTelemetry;
            s.themeStyle = HUDThemeStyle::tintrelle;
            s.opacity = 0.94;
            s.scale = 1.0;
            s.isClickThrough = false;
            s.kesraGlowOnAlert = true;
            s.showSparklines = true;
            s.showPerCoreBars = true;
            s.showTopProcesses = true;
            s.enabledMetrics = {M::cpu, M::clock, M::gpu,    M::temperature,
                                M::fan, M::power, M::memory, M::virtualMemory};
            break;
        case HUDPreset::macBookNotchWings:
            s.anchor = HUDPositionAnchor::topCenter;
            s.layout = HUDLayoutMode::notchIsland;
            s.themeStyle = HUDThemeStyle::obsidianGlass;
            s.opacity = 0.95;
            s.scale = 1.0;
            s.isClickThrough = false;
            s.hideInFullscreen = true;
            s.enabledMetrics = {M::cpu, M::clock, M::temperature, M::memory, M::gpu, M::power};
            break;
        case HUDPreset::ghostMinimal:
            s.anchor = HUDPositionAnchor::topRight;
            s.layout = HUDLayoutMode::horizontalPill;
            s.themeStyle = HUDThemeStyle::crystalFrost;
            s.opacity = 0.72;
            // The only preset that draws the HUD smaller than scale 1.
            s.scale = 0.95;
            // Together with the position lock this also sets click-through. No other preset
            // switches either flag on, though three others set click-through to false.
            s.isClickThrough = true;
            s.isPositionLocked = true;
            s.showSparklines = true;
            s.enabledMetrics = {M::cpu, M::memory, M::temperature, M::gpu};
            break;
    }
    return s;
}

}  // namespace vexo
