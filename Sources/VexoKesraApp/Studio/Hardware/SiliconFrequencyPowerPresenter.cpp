/*
 * Builds the model for the live clocks and power card from one snapshot. It makes three clock
 * tiles, each pairing a formatted clock with a bar fraction from progress. It also makes up to
 * four power texts, each added only when its reading is present. Colours come from the configured
 * palette accent and the glass tokens. Only the title is translated, and the result is a plain
 * value that the card can compare with the one before.
 */
#include "VexoKesraApp/Studio/Hardware/SiliconFrequencyPowerPresenter.hpp"

#include <algorithm>
#include <cmath>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

double SiliconFrequencyPowerPresenter::progress(std::optional<double> currentMHz, std::optional<double> maxMHz) {
    if (!currentMHz || !maxMHz || !(*maxMHz > 0)) return 0;
    const double ratio = *currentMHz / *maxMHz;
    // This check is needed because std::clamp would pass a NaN through unchanged, since both of
    // its comparisons fail. Infinity over infinity is one way to reach it.
    if (std::isnan(ratio)) return 0.05;
    return std::clamp(ratio, 0.05, 1.0);
}

SiliconFrequencyPowerPresenter::ClockTile SiliconFrequencyPowerPresenter::clockTile(std::string title,
                                                                                    std::optional<double> currentMHz,
                                                                                    std::optional<double> maxMHz,
                                                                                    const QColor& color) {
    // The value is formatted even without a current clock. The maximum stays empty until the next
    // line, so the view can leave out the "Max" text when the highest clock is unknown.
    ClockTile tile{std::move(title), std::nullopt, KesraStudioViewModel::formatClock(currentMHz),
                   progress(currentMHz, maxMHz), color};
    if (maxMHz) tile.maximum = "Max " + KesraStudioViewModel::formatClock(maxMHz);
    return tile;
}

SiliconFrequencyPowerPresenter::Model SiliconFrequencyPowerPresenter::present(const SystemKesraSnapshot& snapshot,
                                                                              const KesraAppConfiguration& config,
                                                                              VexoLanguage language) {
    // The palette accent colours both the P-core tile and the CPU power text. Cyan is shared by
    // the E-core tile and the GPU power text.
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    const QColor cyan = VexoGlassTokens::accentCyan();
    const SiliconClockPowerSnapshot& silicon = snapshot.silicon;
    Model model;
    // Only the title has a Turkish variant. The badge, the tile titles and the power labels read
    // the same in both languages.
    model.title = vexoText("Apple Silicon Live Clocks (DVFS) & Sub-Package Power",
                           "Apple Silicon Canlı Frekans (DVFS) & Paket Gücü", language);
    model.badge = "Zero-Root IOReport";
    model.accent = accent;
    // The three tiles always come in this order: P-core, E-core, GPU.
    model.tiles = {
        clockTile("P-Core Clock", silicon.pCoreMHz, silicon.pCoreMaxMHz, accent),
        clockTile("E-Core Clock", silicon.eCoreMHz, silicon.eCoreMaxMHz, cyan),
        clockTile("GPU Clock", silicon.gpuMHz, silicon.gpuMaxMHz, VexoGlassTokens::accentViolet()),
    };
    // The CPU and GPU figures are the package's, the Neural Engine and memory ones the
    // sub-package readings.
    if (snapshot.power.cpuWatts) {
        // Power texts are appended in the fixed order CPU, GPU, ANE, DRAM, and each is skipped
        // when its reading is absent. The list therefore holds zero to four entries, and positions
        // shift when one is missing. CLocaleFormat keeps "." as the decimal mark, so 3.456 gives
        // "CPU/SoC: 3.5 W".
        model.power.push_back({"CPU/SoC: " + CLocaleFormat::printf("%.1f W", *snapshot.power.cpuWatts), accent});
    }
    if (snapshot.power.gpuWatts) {
        model.power.push_back({"GPU: " + CLocaleFormat::printf("%.1f W", *snapshot.power.gpuWatts), cyan});
    }
    // The Neural Engine figure uses two decimals, so 0.043 reads "0.04 W" instead of "0.0 W".
    if (silicon.aneWatts) {
        model.power.push_back(
            {"ANE (Neural Engine): " + CLocaleFormat::printf("%.2f W", *silicon.aneWatts), QColor(244, 114, 208)});
    }
    if (silicon.dramWatts) {
        model.power.push_back({"DRAM: " + CLocaleFormat::printf("%.1f W", *silicon.dramWatts), VexoGlassTokens::warning()});
    }
    return model;
}

}  // namespace vexo
