/*
 * Builds the silicon and connectivity strip's model from one snapshot. Each card is filled only
 * when its source exists: clocks when silicon data are available, Wi-Fi when connected, a card for
 * the first display in the list, and a peripheral list capped at peripheralLimit. Cards left as
 * nullopt are hidden by the view.
 */
#include "VexoKesraApp/Studio/Overview/OverviewSiliconStripPresenter.hpp"

#include "VexoKesraApp/Studio/Overview/OverviewFormat.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

OverviewSiliconStripPresenter::ClockPill OverviewSiliconStripPresenter::clockPill(std::string title,
                                                                                   std::optional<double> megahertz,
                                                                                   std::optional<double> maximum,
                                                                                   QColor color) {
    std::optional<std::string> maximumText;
    // An absent maximum leaves maximumText as nullopt, so the view hides that label. A present one
    // becomes "/ " followed by formatClock's text.
    if (maximum) maximumText = "/ " + KesraStudioViewModel::formatClock(maximum);
    return ClockPill{std::move(title), KesraStudioViewModel::formatClock(megahertz), std::move(maximumText), std::move(color)};
}

OverviewSiliconStripPresenter::Model OverviewSiliconStripPresenter::present(const SystemKesraSnapshot& snapshot,
                                                                            VexoProductPalette palette) {
    const QColor accent = VexoProductPaletteColors::accentColor(palette);
    const QColor cyan = VexoGlassTokens::accentCyan();
    Model model;

    const auto& silicon = snapshot.silicon;
    if (silicon.isAvailable) {
        // Three clock pills in a fixed order, P-Core, E-Core and GPU, coloured accent, cyan and
        // violet.
        SiliconCard card{accent,
                         {clockPill("P-Core", silicon.pCoreMHz, silicon.pCoreMaxMHz, accent),
                          clockPill("E-Core", silicon.eCoreMHz, silicon.eCoreMaxMHz, cyan),
                          clockPill("GPU", silicon.gpuMHz, silicon.gpuMaxMHz, VexoGlassTokens::accentViolet())}};
        // A fourth pill appears only when the snapshot has a GPU power figure, and it has no
        // maximum.
        if (snapshot.power.gpuWatts) {
            card.pills.push_back(
                ClockPill{"GPU W", OverviewFormat::watts(snapshot.power.gpuWatts), std::nullopt, VexoGlassTokens::warning()});
        }
        model.silicon = std::move(card);
    }

    const auto& wifi = snapshot.wifi;
    if (wifi.isConnected) {
        // The symbol is warning-coloured below 60% signal quality and success-coloured from 60 up.
        // The band line reads e.g. "Wi-Fi " + band + " • Ch 36", and the link line joins the rate,
        // RSSI and SNR.
        model.wifi = WiFiCard{
            wifi.signalQualityPercent() < 60 ? VexoGlassTokens::warning() : VexoGlassTokens::success(),
            "Wi-Fi " + wifi.bandLabel + " • Ch " + std::to_string(wifi.channel),
            OverviewFormat::whole(wifi.txRateMbps) + " Mbps • " + std::to_string(wifi.rssiDbm) + " dBm (SNR " +
                std::to_string(wifi.snrDb()) + " dB)"};
    }

    if (!snapshot.displays.empty()) {
        const auto& display = snapshot.displays.front();
        const bool proMotion = display.isProMotion();
        // At 120 Hz and above, both the symbol and the refresh text are cyan. Below that, the
        // symbol takes the accent and the text the primary colour. ProMotion picks the "display"
        // symbol and appends " ProMotion" to the rate.
        const bool fast = display.maxRefreshHz >= 120;
        DisplayCard card{proMotion ? "display" : "macwindow", fast ? cyan : accent,
                         ForeignText::printable(display.displayName),
                         std::to_string(display.maxRefreshHz) + " Hz" + (proMotion ? " ProMotion" : ""),
                         fast ? cyan : VexoGlassTokens::textPrimary(), std::nullopt};
        if (display.supportsHDR()) {
            // Current headroom with one decimal and potential with none, e.g. 1.0 and 16 give "HDR
            // 1.0x/16x"; without HDR the field stays nullopt.
            card.hdr = CLocaleFormat::printf("HDR %.1fx/%.0fx", display.currentEDRHeadroom, display.potentialEDRHeadroom);
        }
        model.display = std::move(card);
    }

    if (!snapshot.peripherals.empty()) {
        std::vector<Peripheral> items;
        for (const auto& entry : snapshot.peripherals) {
            // Stops after peripheralLimit (3) items; later peripherals are dropped. The non-empty
            // check above guarantees the list gets at least one entry.
            if (items.size() == peripheralLimit) break;
            items.push_back(
                Peripheral{entry.id, ForeignText::printable(entry.name), std::to_string(entry.batteryPercent) + "%",
                           entry.batteryPercent > 20 ? VexoGlassTokens::success() : VexoGlassTokens::danger()});
        }
        model.peripherals = std::move(items);
    }
    return model;
}

}  // namespace vexo
