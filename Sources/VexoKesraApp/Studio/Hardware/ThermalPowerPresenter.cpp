/*
 * Turns thermal, fan, power and battery snapshots into ready-to-show text and colour models for
 * the thermals page's headline strip, fans card and power card. Each public function is static and
 * reads only its arguments, returning a fresh value that views can compare with the defaulted
 * equality. Absent readings become "--". Fan percentages are cleaned once in fanPercent and reused
 * for the row's text, bar and colour.
 */
#include "VexoKesraApp/Studio/Hardware/ThermalPowerPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

QColor cyan() { return VexoGlassTokens::accentCyan(); }
// The only colour here not taken from VexoGlassTokens; it marks the DC-in tile.
QColor teal() { return QColor(71, 230, 193); }

/// A reading cut to a whole number; "--" for one that has none (not finite, or beyond 64 bits).
std::string truncatedText(double value) {
    const auto whole = KesraRounding::truncated(value);
    return whole ? std::to_string(*whole) : std::string("--");
}

// One decimal place with a W suffix, for example 12.345 gives "12.3 W"; an absent reading gives
// "--".
std::string watts(const std::optional<double>& value) {
    return value ? CLocaleFormat::printf("%.1f W", *value) : std::string("--");
}

}  // namespace

std::vector<ThermalPowerPresenter::TemperatureTile> ThermalPowerPresenter::summaryTiles(const ThermalSnapshot& thermal,
                                                                                        TemperatureUnit unit,
                                                                                        VexoLanguage language) {
    // Builds one tile. A missing reading shows "--", and the colour still comes from
    // forTemperature, which receives the absent value as well.
    const auto tile = [unit](const char* symbol, std::string title, const std::optional<double>& celsius) {
        return TemperatureTile{symbol, std::move(title), celsius ? format(unit, *celsius, 1) : std::string("--"),
                               KesraColorSemantics::forTemperature(celsius)};
    };
    // This order is the strip's order; the detail view fills its tiles index by index.
    return {
        tile("cpu", "CPU Avg", thermal.cpuAverageCelsius),
        tile("flame.fill", "CPU Peak", thermal.cpuPeakCelsius),
        tile("sparkles.rectangle.stack", "GPU", thermal.gpuAverageCelsius),
        tile("internaldrive", "SSD / NAND", thermal.ssdCelsius),
        tile("battery.75percent", vexoText("Battery", "Batarya", language), thermal.batteryCelsius),
    };
}

// A NaN or infinite percentage from speedPercent is reported as 0, so the text, bar and colour
// never receive a non-number.
double ThermalPowerPresenter::fanPercent(const FanReading& fan) {
    const double percent = fan.speedPercent();
    return std::isfinite(percent) ? percent : 0;
}

QColor ThermalPowerPresenter::fanColor(double percent) {
    // The thresholds are checked from the top: 88 and above is danger, 70 up to 88 is warning, so
    // 75 gives warning and 69.9 gives cyan.
    if (percent >= 88) return VexoGlassTokens::danger();
    if (percent >= 70) return VexoGlassTokens::warning();
    return cyan();
}

ThermalPowerPresenter::FanRow ThermalPowerPresenter::fanRow(const FanReading& fan) {
    FanRow row;
    row.id = fan.id;
    row.name = ForeignText::printable(fan.name);
    // Each limit is truncated separately, and a limit with no whole value shows "--" in its place,
    // for example "Min -- • Target 3400 • Max 6000 RPM".
    row.limits = "Min " + truncatedText(fan.minRPM) + " • Target " + truncatedText(fan.targetRPM) + " • Max " +
                 truncatedText(fan.maxRPM) + " RPM";
    row.speed = KesraRounding::text(fan.currentRPM) + " RPM";
    // The cleaned percent feeds the percentage text and the colour below, so the text, colour and
    // bar always agree.
    row.percent = fanPercent(fan);
    row.percentText = KesraRounding::text(row.percent) + "%";
    row.color = fanColor(row.percent);
    row.currentRPM = fan.currentRPM;
    return row;
}

ThermalPowerPresenter::FansCard ThermalPowerPresenter::fansCard(const ThermalSnapshot& thermal, VexoLanguage language) {
    FansCard card;
    card.title = vexoText("Active Cooling Fans", "Aktif Soğutma Fanları", language);
    // Counts every reported fan: 2 fans give "2 SMC" and none give "0 SMC".
    card.count = std::to_string(thermal.fans.size()) + " SMC";
    for (const auto& fan : thermal.fans) card.rows.push_back(fanRow(fan));
    // Always set; the view shows it only when rows is empty.
    card.emptyText = vexoText("No active fans reported (fanless Mac or passive mode)",
                              "Aktif fan sensörü bulunamadı (fansız Mac veya pasif soğutma)", language);
    return card;
}

ThermalPowerPresenter::PowerCard ThermalPowerPresenter::powerCard(const PowerSnapshot& power,
                                                                  const BatterySnapshot& battery,
                                                                  VexoLanguage language) {
    PowerCard card;
    card.title = vexoText("Power & Battery Diagnostics", "Güç & Batarya Tanılama", language);
    if (battery.adapterName) card.adapterName = ForeignText::printable(*battery.adapterName);
    std::string rated;
    // Rated adapter power has three cases. A known wattage such as 96 gives "96 W", plugged in
    // without a wattage gives "AC", and anything else gives the on-battery text.
    if (battery.adapterWatts) {
        rated = std::to_string(*battery.adapterWatts) + " W";
    } else if (battery.isPluggedIn) {
        rated = "AC";
    } else {
        rated = vexoText("On Battery", "Pilde", language);
    }
    card.power = {
        {vexoText("System Power", "Sistem Gücü", language), watts(power.systemTotalWatts), VexoGlassTokens::warning()},
        {vexoText("DC-In / Adapter", "Adaptör Girişi", language), watts(power.dcInWatts), teal()},
        {"SoC / Package", watts(power.socPackageWatts), cyan()},
        {vexoText("Adapter Rated", "Adaptör Kapasite", language), rated, VexoGlassTokens::textPrimary()},
    };
    // Without a battery the battery list stays empty, which the card's model treats as having no
    // battery section.
    if (!battery.hasBattery) return card;
    // Charge is green only above 20 %, so exactly 20 already shows the danger colour. Health keeps
    // one decimal: 87.46 becomes "87.5%".
    card.battery = {
        {vexoText("Charge", "Şarj", language), std::to_string(battery.chargePercent) + "%",
         battery.chargePercent > 20 ? VexoGlassTokens::success() : VexoGlassTokens::danger()},
        {vexoText("Health", "Sağlık", language), CLocaleFormat::printf("%.1f%%", battery.healthPercent),
         VexoGlassTokens::success()},
        {vexoText("Cycles", "Döngü", language), std::to_string(battery.cycleCount), VexoGlassTokens::textPrimary()},
        {vexoText("Capacity", "Kapasite", language),
         std::to_string(battery.maxCapacityMah) + " / " + std::to_string(battery.designCapacityMah) + " mAh",
         VexoGlassTokens::textSecondary()},
        {vexoText("Voltage", "Voltaj", language), CLocaleFormat::printf("%.2f V", battery.voltageVolts),
         VexoGlassTokens::textSecondary()},
        {vexoText("Current", "Akım", language), std::to_string(battery.amperageMilliAmps) + " mA",
         VexoGlassTokens::textSecondary()},
    };
    return card;
}

}  // namespace vexo
