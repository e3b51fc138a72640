/*
 * Turns a system snapshot and the app configuration into a plain Model of strings, colours and
 * flags, so the card only has to copy values into widgets. present() builds the title, the four
 * tiles, the port rows, the optional cell section, the coach row and the limiter, calling the
 * public static helpers for the rates, ports, cells and sailing text. Every label is picked from
 * an English and a Turkish text by language. sliderSetting runs the other way, mapping a slider's
 * double back to an integer setting on the step grid.
 */
#include "VexoKesraApp/Studio/Hardware/USBCChargePresenter.hpp"

#include <algorithm>
#include <cmath>

#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

/// The Turkish text for Turkish, the English one for every other language (no language packs).
std::string turkishOrEnglish(std::string_view en, std::string_view tr, VexoLanguage language) {
    // Copies the chosen view into an owned string, so the result does not depend on the lifetime
    // of the inputs.
    return std::string(language == VexoLanguage::tr ? tr : en);
}

}  // namespace

std::optional<double> USBCChargePresenter::netRate(const BatterySnapshot& battery) {
    // No calculation here; the snapshot decides whether a rate exists.
    return battery.netBatteryRateWatts();
}

QColor USBCChargePresenter::netRateColor(const std::optional<double>& rate) {
    // For example, −0.3 W of slight drain still shows success, while −0.6 W shows warning.
    return rate.value_or(0) < -0.5 ? VexoGlassTokens::warning() : VexoGlassTokens::success();
}

USBCChargePresenter::Port USBCChargePresenter::port(const USBCOutputPort& p) {
    Port row;
    row.id = p.id;
    row.isDrawingPower = p.isDrawingPower();
    row.symbol = row.isDrawingPower ? "bolt.circle.fill" : "circle.dashed";
    row.symbolColor = row.isDrawingPower ? VexoGlassTokens::accentCyan() : VexoGlassTokens::textMuted();
    // The port index is shown as given, with no localisation of the title.
    row.title = "USB-C Port #" + std::to_string(p.portIndex);
    // The current is cast to long long to match %lld. The maximum current is turned from mA to A,
    // so 3000 becomes "3.0A".
    row.detail = CLocaleFormat::printf("%.2fV · %lld mA (max %.0fV/%.1fA)", p.voltageVolts,
                                       static_cast<long long>(p.currentMilliAmps), p.configuredMaxVolts,
                                       static_cast<double>(p.configuredMaxCurrentMa) / 1000);
    row.watts = CLocaleFormat::printf("%.2f W", p.watts);
    row.wattsColor = row.isDrawingPower ? VexoGlassTokens::warning() : VexoGlassTokens::textSecondary();
    return row;
}

USBCChargePresenter::Cells USBCChargePresenter::cells(const BatteryCellBalanceSnapshot& cells, VexoLanguage language) {
    Cells row;
    row.title = vexoText("Lithium Cell Balance", "Pil Hücre Dengesi", language);
    // Chips are numbered from one: index 0 gives "C1 4.012V".
    for (std::size_t i = 0; i < cells.cellVoltagesVolts.size(); ++i) {
        row.chips.push_back(CLocaleFormat::printf("C%zu %.3fV", i + 1, cells.cellVoltagesVolts[i]));
    }
    // The snapshot supplies both health words; only the choice between them depends on language.
    const std::string word = turkishOrEnglish(cells.balanceHealthEN(), cells.balanceHealthTR(), language);
    row.status = "Δ " + std::to_string(cells.deltaMillivolts) + " mV · " + word;
    // The bands are below 16 mV success, 16 to 40 mV warning and above 40 mV danger; so 15 is
    // success, 16 and 40 are warning, and 41 is danger.
    row.statusColor = cells.deltaMillivolts < 16   ? VexoGlassTokens::success()
                      : cells.deltaMillivolts <= 40 ? VexoGlassTokens::warning()
                                                    : VexoGlassTokens::danger();
    return row;
}

std::string USBCChargePresenter::sailing(const HardwareChargeLimitSettings& limit, VexoLanguage language) {
    // The resume point comes from the settings object, and the Turkish form puts % before each
    // number.
    const std::string resume = std::to_string(limit.sailingResumePercent());
    const std::string top = std::to_string(limit.limitPercent);
    return vexoText("Sailing: " + resume + "%–" + top + "%", "Sailing: %" + resume + "–%" + top, language);
}

std::int64_t USBCChargePresenter::sliderSetting(double value, double minimum, double maximum) {
    // NaN or infinity is treated as the range's minimum.
    if (!std::isfinite(value)) value = minimum;
    // Rounds to the nearest multiple of kSliderStep and then clamps. With 60..95, 77 gives 15.4,
    // then 15, then 75; 77.5 gives 15.5, rounded away from zero to 16, then 80; 97 gives 95. With
    // 55..95, 52 gives 50, clamped to 55.
    const double stepped = std::clamp(std::round(value / kSliderStep) * kSliderStep, minimum, maximum);
    // The stepped value is already whole here. If halfAwayFromZero gives no value, the minimum,
    // truncated to an integer, is stored instead.
    return KesraRounding::halfAwayFromZero(stepped).value_or(static_cast<std::int64_t>(minimum));
}

USBCChargePresenter::Model USBCChargePresenter::present(const Inputs& in) {
    const VexoLanguage language = in.language;
    const BatterySnapshot& battery = in.snapshot.battery;
    const BatteryCellBalanceSnapshot& cellSnapshot = in.snapshot.batteryCells;
    const KesraAppConfiguration& config = in.config;
    Model m;
    m.title = vexoText("USB-C / Thunderbolt Power & Charge Coach", "USB-C / Thunderbolt Güç Dağılımı & Şarj Koçu",
                       language);
    // The badge stays absent unless charging is thermally limited.
    if (battery.isChargingThermallyLimited) {
        m.thermalBadge = vexoText("Thermal Charge Limit", "Termal Şarj Kısıtlaması", language);
    }

    std::string input = "--";
    // The input tile reads "--" without a voltage. A missing current shows as 0.00A, and 20.1 V
    // with 3250 mA gives "20.1V · 3.25A".
    if (battery.systemVoltageIn) {
        const double amps = static_cast<double>(battery.systemCurrentInMa.value_or(0)) / 1000;
        input = CLocaleFormat::printf("%.1fV · %.2fA", *battery.systemVoltageIn, amps);
    }
    const auto loss = battery.adapterEfficiencyLossWatts;
    const auto energy = battery.remainingWattHours();
    const auto rate = netRate(battery);
    // Four tiles in a fixed order, each reading "--" when its value is absent. The net rate always
    // carries a sign: 12.3 gives "+12.3 W".
    m.tiles = {
        {vexoText("Adapter Input", "Adaptör Girişi", language), input,
         VexoProductPaletteColors::accentColor(config.hud.palette)},
        {vexoText("Efficiency Loss", "Adaptör Kaybı", language),
         loss ? CLocaleFormat::printf("%.2f W", *loss) : std::string("--"), VexoGlassTokens::textSecondary()},
        {vexoText("Battery Energy", "Kalan Enerji", language),
         energy ? CLocaleFormat::printf("%.1f Wh", *energy) : std::string("--"), VexoGlassTokens::success()},
        {vexoText("Net Charge Rate", "Net Şarj / Deşarj", language),
         rate ? CLocaleFormat::printf("%+.1f W", *rate) : std::string("--"), netRateColor(rate)},
    };

    // One row per snapshot port, in snapshot order.
    for (const auto& p : battery.usbCOutputPorts) m.ports.push_back(port(p));
    m.portsHeading = vexoText("USB-C Outgoing Power to Connected Devices", "Bağlı Cihazlara USB-C Çıkış Gücü", language);
    m.portsTotal = CLocaleFormat::printf("Total %.2f W", battery.totalUSBCOutputWatts());
    // Without cells the optional stays empty.
    if (cellSnapshot.hasCells()) m.cells = cells(cellSnapshot, language);

    // One integer string feeds the description and the target label, so both always agree.
    const auto target = std::to_string(config.chargeCoach.targetPercent);
    m.coach.title = vexoText("Battery Charge Coach (Zero-Root Lifespan Guard)",
                             "Pil Şarj Koçu (Sıfır-Root Ömür Koruması)", language);
    m.coach.description =
        vexoText("Notify when plugged-in battery reaches " + target + "% so you can unplug for long-term cell health.",
                 "Şarjdayken pil %" + target + " seviyesine ulaşınca uzun hücre ömrü için bildirim verir.", language);
    m.coach.isEnabled = config.chargeCoach.isEnabled;
    m.coach.target = target + "%";
    // The slider gets the stored setting as is; stepping happens only when a value is written back
    // through sliderSetting.
    m.coach.sliderValue = static_cast<double>(config.chargeCoach.targetPercent);

    const ChargeControlCapability capability = cellSnapshot.chargeControlCapability;
    const HardwareChargeLimitSettings& limit = config.chargeLimit;
    Limiter& l = m.limiter;
    l.title = vexoText("Hardware SMC Charge Limiter", "Donanım SMC Şarj Limiti", language);
    l.badge = std::string(badgeLabel(capability));
    // Comes from the cell snapshot, not from the settings: it reflects what the hardware reports.
    if (cellSnapshot.hardwareChargingPaused) l.pausedBadge = vexoText("PAUSED BY SMC", "SMC İLE DURAKLATILDI", language);
    l.guardLabel = vexoText("Enable Guard", "Korumayı Aç", language);
    l.isGuardOn = limit.isEnabled;
    // The guard switch and the controls row share this test: both are off only for coachOnly.
    l.isGuardEnabled = capability != ChargeControlCapability::coachOnly;
    l.description = turkishOrEnglish(descriptionEN(capability), descriptionTR(capability), language);
    l.showsControls = capability != ChargeControlCapability::coachOnly;
    const std::string limitPercent = std::to_string(limit.limitPercent);
    l.limitText = vexoText("Limit " + limitPercent + "%", "Limit %" + limitPercent, language);
    l.limitSliderValue = static_cast<double>(limit.limitPercent);
    l.sailing = sailing(limit, language);
    // KesraRounding::truncated gives an optional whole number; when it gives none the label reads
    // "Heat Guard >--°C".
    const auto heatMax = KesraRounding::truncated(limit.heatProtectionMaxCelsius);
    const std::string heat = (heatMax ? std::to_string(*heatMax) : std::string("--")) + "°C";
    l.heatGuard = vexoText("Heat Guard >" + heat, "Isı Koruması >" + heat, language);
    l.isHeatGuardOn = limit.heatProtectionEnabled;
    l.isTopUpActive = limit.topUpToFullActive;
    // The label changes while a top-up to full is active.
    l.topUp = l.isTopUpActive ? vexoText("Top-Up Active (100%)", "%100 Top-Up Aktif", language)
                              : vexoText("Top-Up 100%", "%100 Top-Up", language);
    l.pause = vexoText("Pause Charge (Admin)", "Şarjı Durdur (Admin)", language);
    l.resume = vexoText("Resume Charge", "Şarjı Aç", language);
    // The charge buttons are disabled while a charge-control operation is being applied.
    l.chargeButtonsEnabled = !in.isApplyingChargeControl;
    // With the controls hidden, the message stays absent even if one exists.
    if (l.showsControls) l.message = in.lastChargeControlMessage;
    return m;
}

}  // namespace vexo
