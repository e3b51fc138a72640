/*
 * Turns the app configuration, the thermal snapshot and the apply state into the fan card's Model,
 * and supplies the geometry and slider rounding the card's widgets use. present fills every label
 * through vexoText and modeLabel, derives the live temperature and curve target, and builds one
 * mode button per FanControlMode case and one row per stored curve point. The card pairs these
 * entries with its widgets by index. canvasPoint maps one temperature and percentage into a
 * drawing, canvasPolyline sorts and maps the whole curve, and steppedPercent snaps slider values
 * before they are stored.
 */
#include "VexoKesraApp/Studio/Hardware/FanControlPresenter.hpp"

#include <algorithm>
#include <cmath>

#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

namespace {

// Maps a ratio to 0…1: anything not above zero gives 0 and anything above 1 gives 1, so
// out-of-range points sit on the drawing's edge.
double unitFraction(double value) {
    if (!(value > 0)) return 0;  // also not a number
    return std::min(value, 1.0);
}

}  // namespace

std::string FanControlPresenter::modeLabel(FanControlMode mode, VexoLanguage language) {
    const bool turkish = language == VexoLanguage::tr;
    switch (mode) {
        case FanControlMode::auto_: return turkish ? "macOS Otomatik" : "macOS Auto";
        case FanControlMode::quiet: return turkish ? "Sessiz (%35)" : "Quiet (35%)";
        case FanControlMode::balanced: return turkish ? "Dengeli (%55)" : "Balanced (55%)";
        case FanControlMode::turbo: return turkish ? "Turbo Soğutma (%85)" : "Turbo Cool (85%)";
        case FanControlMode::maxCooling: return turkish ? "Maksimum (%100)" : "Max Blast (100%)";
        case FanControlMode::customCurve: return turkish ? "Özel Sıcaklık Eğrisi" : "Custom Temp Curve";
    }
    // Reached only for a value outside the listed enumerators; the label is then empty.
    return {};
}

double FanControlPresenter::liveTemperature(const ThermalSnapshot& thermal) {
    // Without a headline temperature the line reads 55 °C, while an apply evaluates the curve at
    // 60 °C: the line and the target sent may then differ.
    return thermal.headlineCelsius().value_or(55.0);
}

double FanControlPresenter::liveTarget(const FanControlSettings& settings, double celsius) {
    // The copy is forced into custom-curve mode so the curve is evaluated whatever mode is stored;
    // the caller's settings stay unchanged.
    FanControlSettings curve = settings;
    curve.mode = FanControlMode::customCurve;
    return curve.targetPercent(celsius).value_or(50.0);
}

FanControlPresenter::Model FanControlPresenter::present(const Inputs& in) {
    const VexoLanguage language = in.language;
    const FanControlSettings& fan = in.config.fanControl;
    Model m;
    m.title = vexoText("Optional Manual Fan Control & Custom Curve", "İsteğe Bağlı Manuel Fan Kontrolü & Özel Eğri",
                       language);
    m.subtitle = vexoText(
        "Monitoring is 100% zero-root. Only applying manual SMC RPM targets asks macOS Administrator permission.",
        "İzleme tamamen sıfır-root çalışır. Yalnızca manuel SMC fan hızı uygularken macOS yönetici onayı istenir.",
        language);
    m.restoreAuto = vexoText("Restore Auto", "Otomatiğe Dön", language);
    m.isRestoreActive = fan.mode == FanControlMode::auto_;
    // Disabled while a fan command runs or when the snapshot lists no fans.
    m.controlsEnabled = !in.isApplying && !in.thermal.fans.empty();
    // One button per enum case, in the cases' order; FanControlStudioCard creates its buttons in
    // the same order and matches them by index.
    for (const auto& c : EnumTraits<FanControlMode>::cases) {
        m.modes.push_back({c.value, modeLabel(c.value, language), c.value == fan.mode});
    }
    m.showsEditor = fan.mode == FanControlMode::customCurve;
    m.accent = VexoProductPaletteColors::accentColor(in.config.hud.palette);
    m.liveCelsius = liveTemperature(in.thermal);
    m.liveTarget = liveTarget(fan, m.liveCelsius);
    // The live line uses the configured unit with no decimals, while the rows below always show
    // Celsius.
    const std::string t = format(in.config.temperatureUnit, m.liveCelsius, 0);
    const std::string p = KesraRounding::text(m.liveTarget);
    m.liveLine = vexoText("Live Curve Target at " + t + " → " + p + "% Fan",
                          t + " için Canlı Eğri Hedefi → %" + p + " Fan", language);
    m.applyLabel = vexoText("Apply Curve Target Now", "Eğri Hedefini Şimdi Uygula", language);
    for (const auto& point : fan.curvePoints) {
        // When truncated gives back no whole number, the row reads "--°C"; the colour still comes
        // from the raw temperature.
        const auto whole = KesraRounding::truncated(point.temperatureCelsius);
        m.rows.push_back({(whole ? std::to_string(*whole) : std::string("--")) + "°C",
                          KesraColorSemantics::forTemperature(point.temperatureCelsius),
                          KesraRounding::text(point.fanPercent) + "%", point.fanPercent});
    }
    m.message = in.message;
    return m;
}

QPointF FanControlPresenter::canvasPoint(double celsius, double percent, double width, double height) {
    // Example in a 300 × 86 drawing: 67.5 °C at 50 % gives fx = 37.5 / 75 = 0.5 and fy = 0.5, so x
    // = 150 and y = 86 − 78 × 0.5 − 4 = 43.
    const double fx = unitFraction((celsius - 30) / 75);
    const double fy = unitFraction(percent / 100);
    return {width * fx, height - (height - 8) * fy - 4};
}

std::vector<QPointF> FanControlPresenter::canvasPolyline(const std::vector<FanCurvePoint>& points, double width,
                                                         double height) {
    if (!(width > 10) || !(height > 10) || points.size() < 2) return {};
    std::vector<FanCurvePoint> sorted = points;
    // Points whose temperature is not a number go last; equal temperatures keep their stored order
    // because the sort is stable.
    std::stable_sort(sorted.begin(), sorted.end(), [](const FanCurvePoint& a, const FanCurvePoint& b) {
        if (std::isnan(a.temperatureCelsius)) return false;
        return std::isnan(b.temperatureCelsius) || a.temperatureCelsius < b.temperatureCelsius;
    });
    std::vector<QPointF> line;
    line.reserve(sorted.size());
    for (const auto& point : sorted) line.push_back(canvasPoint(point.temperatureCelsius, point.fanPercent, width, height));
    return line;
}

double FanControlPresenter::steppedPercent(double value) {
    // Infinite and not-a-number values fall to the minimum, 15. Otherwise 47 → round(9.4) × 5 =
    // 45, 47.5 → round(9.5) × 5 = 50 (halves round away from zero), and 12 → 10, clamped up to 15.
    if (!std::isfinite(value)) return kSliderMinimum;
    const double stepped = std::round(value / kSliderStep) * kSliderStep;
    return std::clamp(stepped, kSliderMinimum, kSliderMaximum);
}

}  // namespace vexo
