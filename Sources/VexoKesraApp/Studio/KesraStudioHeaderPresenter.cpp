/*
 * Turns the Studio view model into a plain, comparable header model. `present` reads the language,
 * configuration, hardware profile, frozen processes, alerts, suite halt status and latest
 * snapshot, then fills every field, leaving each optional text empty when there is nothing to
 * show. `stats` builds the stats capsule entries in a fixed order, skipping the clock when the
 * snapshot lacks one. `resumeText` and `haltText` build the two localized count labels. Every
 * function is static and nothing is kept between calls.
 */
#include "VexoKesraApp/Studio/KesraStudioHeaderPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

// A NaN or infinite value shows as "--". Any finite value goes through
// CLocaleFormat::roundedInteger with a percent sign appended.
std::string headerPercentText(double value) {
    return std::isfinite(value) ? CLocaleFormat::roundedInteger(value) + "%" : std::string("--");
}

QColor pressureColor(MemoryPressureLevel level) {
    switch (level) {
        case MemoryPressureLevel::normal: return VexoGlassTokens::success();
        case MemoryPressureLevel::warning: return VexoGlassTokens::warning();
        case MemoryPressureLevel::critical: return VexoGlassTokens::danger();
    }
    // Reached only for a value outside the three listed levels, which then takes the
    // normal-pressure colour.
    return VexoGlassTokens::success();
}

}  // namespace

std::vector<KesraStudioHeaderPresenter::Stat> KesraStudioHeaderPresenter::stats(const SystemKesraSnapshot& snapshot,
                                                                               const KesraAppConfiguration& config) {
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    std::vector<Stat> result;

    const double cpu = snapshot.cpu.totalPercent();
    // The thresholds test the raw load, not the displayed text, so 87.9 keeps the warning colour
    // even if its text rounds to 88%. A NaN load fails both tests and takes the accent.
    const QColor cpuColor = cpu >= 88 ? VexoGlassTokens::danger() : cpu >= 70 ? VexoGlassTokens::warning() : accent;
    result.push_back({"CPU", headerPercentText(cpu), cpuColor});

    // CLK appears only when a clock exists and is finite, with one decimal and a "G" suffix, so
    // 3.2 gives "3.2G". Without a clock the capsule has four entries instead of five.
    if (const auto clock = snapshot.silicon.headlineClockGHz(); clock && std::isfinite(*clock)) {
        result.push_back({"CLK", CLocaleFormat::fixed(*clock, 1) + "G", accent});
    }

    result.push_back(
        {"RAM", headerPercentText(snapshot.memory.usedPercent()), pressureColor(snapshot.memory.pressureLevel)});

    const auto celsius = snapshot.thermal.headlineCelsius();
    // A missing or non-finite reading shows "--" and passes nullopt to forTemperature, so a NaN
    // never reaches the colour rule.
    const bool hasTemperature = celsius && std::isfinite(*celsius);
    result.push_back({"TMP", hasTemperature ? format(config.temperatureUnit, *celsius, 0) : std::string("--"),
                      KesraColorSemantics::forTemperature(hasTemperature ? celsius : std::nullopt)});

    // GPU always uses the cyan token whatever its load; only its text reacts to non-finite values.
    result.push_back({"GPU", headerPercentText(snapshot.gpu.deviceUtilizationPercent), VexoGlassTokens::accentCyan()});
    return result;
}

std::string KesraStudioHeaderPresenter::resumeText(std::size_t frozenCount, VexoLanguage language) {
    const std::string count = std::to_string(frozenCount);
    // vexoText picks the English or Turkish string by language; the Turkish wording puts the count
    // first.
    return vexoText("Resume " + count + " Frozen", count + " Dondurulmuşu Devam Ettir", language);
}

std::optional<std::string> KesraStudioHeaderPresenter::haltText(const std::optional<VexoHaltLiveStatus>& status,
                                                                VexoLanguage language) {
    // An absent status or a count below 1 yields nullopt, which keeps the halt button hidden.
    if (!status || status->problematicCount < 1) return std::nullopt;
    const std::string count = std::to_string(status->problematicCount);
    return vexoText("VexoHalt: " + count + " Frozen", "VexoHalt: " + count + " Donmuş", language);
}

KesraStudioHeaderPresenter::Model KesraStudioHeaderPresenter::present(const KesraStudioViewModel& viewModel) {
    const VexoLanguage language = viewModel.language();
    const KesraAppConfiguration& config = viewModel.config();
    Model model;
    model.chipName = ForeignText::printable(viewModel.hardwareProfile().chipName);
    model.accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    // Both counts are set only when their list is non-empty, so an empty optional means the
    // matching button is hidden.
    if (!viewModel.suspendedPIDs().empty()) model.resumeText = resumeText(viewModel.suspendedPIDs().size(), language);
    if (!viewModel.alerts().empty()) model.alertText = std::to_string(viewModel.alerts().size());
    model.showsVirtualMemoryPill = viewModel.isVexoMemraInstalled();
    model.haltText = haltText(viewModel.suiteHaltStatus(), language);
    model.stats = stats(viewModel.snapshot(), config);
    const bool hudEnabled = config.hud.isEnabled;
    model.hudSwitchText = hudEnabled ? vexoText("HUD Active", "HUD Aktif", language) : vexoText("Show HUD", "HUD'ı Göster", language);
    model.hudSwitchSymbol = hudEnabled ? "rectangle.inset.topright.filled" : "rectangle.dashed";
    model.hudSwitchActive = hudEnabled;
    const bool paused = viewModel.isPaused();
    // While paused the button shows play, because pressing it then resumes. pauseActive mirrors
    // the paused state.
    model.pauseSymbol = paused ? "play.fill" : "pause.fill";
    model.pauseHelp = paused ? vexoText("Resume", "Devam Et", language) : vexoText("Pause", "Duraklat", language);
    model.pauseActive = paused;
    return model;
}

}  // namespace vexo
