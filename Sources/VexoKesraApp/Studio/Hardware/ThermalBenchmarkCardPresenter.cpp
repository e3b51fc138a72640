/*
 * Maps the view model's benchmark state into the card's texts and colours as a pure function of
 * Inputs. The title turns to the warning colour while a run is active. Peak temperature, then peak
 * clock, are added to results only when known, giving zero to two entries. The button and
 * countdown texts are always filled, and the view chooses which to show.
 */
#include "VexoKesraApp/Studio/Hardware/ThermalBenchmarkCardPresenter.hpp"

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

ThermalBenchmarkCardPresenter::Model ThermalBenchmarkCardPresenter::present(const Inputs& inputs) {
    const VexoLanguage language = inputs.language;
    // The core count is spliced into both language variants of the explanation.
    const std::string cores = std::to_string(inputs.totalCores);
    Model model;
    model.title = vexoText("Thermal & Turbo Kesra Stress Test", "Termal & Turbo Frekans Stres Testi", language);
    model.titleColor = inputs.isRunning ? VexoGlassTokens::warning() : VexoGlassTokens::textPrimary();
    model.explanation = vexoText(
        "Safely load all " + cores +
            " cores to inspect max P-Core GHz turbo, fan ramp-up, and cooling stability (auto-stops at 102°C).",
        "Maksimum P-Core GHz turbo hızını, fan tepkisini ve soğutma kararlılığını ölçmek için tüm " + cores +
            " çekirdeği güvenle test edin (102°C'de otomatik durur).",
        language);
    if (inputs.peakTempC) {
        // The temperature is formatted in the configured unit with one decimal. Its colour comes
        // from the Celsius peak itself.
        model.results.push_back({vexoText("Peak Temp", "Tepe Sıcaklık", language) + ": " +
                                     format(inputs.config.temperatureUnit, *inputs.peakTempC, 1),
                                 KesraColorSemantics::forTemperature(inputs.peakTempC)});
    }
    if (inputs.peakMHz) {
        model.results.push_back({vexoText("Peak P-Core", "Tepe Frekans", language) + ": " +
                                     KesraStudioViewModel::formatClock(inputs.peakMHz),
                                 VexoProductPaletteColors::accentColor(inputs.config.hud.palette)});
    }
    model.isRunning = inputs.isRunning;
    // The countdown is filled even when idle, for example 12 gives "12s". Because Model equality
    // includes it, each second that passes changes the model.
    model.countdown = std::to_string(inputs.remainingSeconds) + "s";
    model.shortRun = vexoText("15s Kesra", "15sn Test", language);
    model.longRun = vexoText("30s Burn", "30sn Test", language);
    model.stop = vexoText("Stop Now", "Durdur", language);
    return model;
}

}  // namespace vexo
