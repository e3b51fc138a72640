/*
 * Turns the app configuration and the alert list into plain display structs for the alerts and
 * settings page. Each struct holds finished texts in the chosen language, flags, numbers and
 * colours that a view copies into its widgets. The sampling, behavior, thresholds and log methods
 * keep no state, so they can be called in any order. withSlider goes the other way: it folds a
 * moved slider's value back into a copy of the alert settings.
 */
#include "VexoKesraApp/Studio/Tools/AlertsAndSettingsPresenter.hpp"

#include <chrono>
#include <cmath>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include "VexoKesraApp/Shell/KesraGlobalHotkeys.hpp"
#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"

namespace vexo {

namespace {

/// The whole part of a percentage, then "%"; "--%" for a value without one.
std::string cutPercent(double value) {
    const auto whole = KesraRounding::truncated(value);
    return (whole ? std::to_string(*whole) : std::string("--")) + "%";
}

}  // namespace

bool AlertsAndSettingsPresenter::isPresetSelected(double stored, double preset) {
    // The test is a strict absolute difference under presetTolerance (0.05). A stored 1.04 selects
    // the 1.0 preset, while 3.0 selects none. The presets lie at least 0.5 apart, so at most one
    // preset can be selected.
    return std::fabs(stored - preset) < presetTolerance;
}

AlertsAndSettingsPresenter::Sampling AlertsAndSettingsPresenter::sampling(const KesraAppConfiguration& config,
                                                                          VexoLanguage language) {
    Sampling out;
    out.accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    out.title = vexoText("Sampling Rate & Units", "Örnekleme Hızı ve Birimler", language);
    out.intervalCaption = vexoText("Telemetry Polling Interval", "Telemetri Yenileme Aralığı", language);
    // The labels stay untranslated. Their order becomes the order of the view's four preset
    // buttons, and the view reads a click's value by that index.
    const std::pair<double, const char*> presets[] = {
        {0.5, "0.5s (Turbo)"}, {1.0, "1.0s (Balanced)"}, {2.0, "2.0s (Eco)"}, {5.0, "5.0s (Ultra-Low)"}};
    for (const auto& [value, label] : presets) {
        out.presets.push_back({value, label, isPresetSelected(config.refreshIntervalSeconds, value)});
    }
    out.unitCaption = vexoText("Temperature Unit", "Sıcaklık Birimi", language);
    // Index 0 is Celsius and index 1 is Fahrenheit. This matches selectedUnit below and the view's
    // picker callback, which maps index 1 to Fahrenheit and any other index to Celsius.
    out.unitLabels = {"Celsius (°C)", "Fahrenheit (°F)"};
    out.selectedUnit = config.temperatureUnit == TemperatureUnit::fahrenheit ? 1 : 0;
    return out;
}

AlertsAndSettingsPresenter::Behavior AlertsAndSettingsPresenter::behavior(const KesraAppConfiguration& config,
                                                                          bool launchAtLoginEnabled,
                                                                          VexoLanguage language) {
    Behavior out;
    out.accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    out.lifecycleTitle = vexoText("App Lifecycle & Dock", "Uygulama ve Dock Davranışı", language);
    // The rows follow the Toggle enum's order, which the view relies on when it fills and indexes
    // its check boxes by position. Launch at login comes from the caller's flag, not from the
    // configuration.
    out.toggles = {
        {Toggle::launchAtLogin,
         vexoText("Launch VexoKesra at macOS Login", "macOS Açılışında Otomatik Başlat", language), launchAtLoginEnabled},
        {Toggle::hideDockIcon,
         vexoText("Menu Bar & HUD Only (Hide Dock Icon)", "Sadece Menü Çubuğu & HUD (Dock İkonunu Gizle)", language),
         config.hideDockIcon},
        {Toggle::startMinimized,
         vexoText("Start Minimized (Only Tray & Floating HUD)", "Küçültülmüş Başlat (Sadece Tray & Yüzen HUD)", language),
         config.startMinimized},
        {Toggle::collapseHeavyCharts,
         vexoText("Collapse Heavy Live Charts (Ultra-Low CPU)", "Ağır Canlı Grafikleri Gizle (Ultra Düşük CPU)", language),
         config.collapseHeavyCharts},
    };
    out.hotkeysTitle = vexoText("Global Keyboard Shortcuts", "Global Klavye Kısayolları", language);
    // One row per hotkey entry; the view fills only as many of its fixed rows as both sides have.
    for (const auto& hotkey : KesraGlobalHotkeys::entries(language)) {
        out.hotkeys.push_back({hotkey.chord, hotkey.description});
    }
    return out;
}

AlertsAndSettingsPresenter::Thresholds AlertsAndSettingsPresenter::thresholds(const KesraAppConfiguration& config,
                                                                              VexoLanguage language) {
    const AlertSettings& alerts = config.alerts;
    Thresholds out;
    out.title = vexoText("Thermal & Resource Guard Thresholds", "Sıcaklık ve Kaynak Uyarı Eşikleri", language);
    out.notificationsText = vexoText("macOS Notifications", "macOS Bildirimleri", language);
    out.notificationsOn = alerts.systemNotificationsEnabled;
    out.soundText = vexoText("Alert Sound", "Uyarı Sesi", language);
    out.soundOn = alerts.soundAlertEnabled;
    out.enableText = vexoText("Enable Alerts", "Uyarıları Aç", language);
    out.alertsOn = alerts.alertsEnabled;
    // The rows follow the Threshold enum's order. Each row is built as title, value text, value,
    // minimum and maximum. The temperature text is built by format from the configured unit and
    // the stored Celsius value, but the slider value and its 65–105 range stay in Celsius.
    out.sliders = {
        {Threshold::cpuTemperature,
         vexoText("High CPU Temperature Alert", "Yüksek CPU Sıcaklığı Uyarısı", language),
         format(config.temperatureUnit, alerts.highCPUTempCelsius, 0), alerts.highCPUTempCelsius, 65, 105},
        {Threshold::cpuLoad, vexoText("High CPU Load Alert", "Yüksek CPU Yükü Uyarısı", language),
         cutPercent(alerts.highCPUUsagePercent), alerts.highCPUUsagePercent, 60, 100},
        {Threshold::memory, vexoText("High RAM Usage Alert", "Yüksek Bellek Kullanımı Uyarısı", language),
         cutPercent(alerts.highMemoryPercent), alerts.highMemoryPercent, 65, 98},
        {Threshold::battery, vexoText("Low Battery Alert", "Düşük Pil Uyarısı", language),
         std::to_string(alerts.lowBatteryPercent) + "%", static_cast<double>(alerts.lowBatteryPercent), 5, 40},
    };
    return out;
}

// settings arrives by value, so the caller's struct is untouched and the changed copy is returned.
AlertSettings AlertsAndSettingsPresenter::withSlider(AlertSettings settings, Threshold threshold, double value) {
    switch (threshold) {
        case Threshold::cpuTemperature: settings.highCPUTempCelsius = value; break;
        case Threshold::cpuLoad: settings.highCPUUsagePercent = value; break;
        case Threshold::memory: settings.highMemoryPercent = value; break;
        case Threshold::battery:
            // When the rounding yields no whole number, the stored battery threshold stays as it
            // was. A value of 19.5 becomes 20.
            if (const auto whole = KesraRounding::halfAwayFromZero(value)) settings.lowBatteryPercent = *whole;
            break;
    }
    return settings;
}

AlertsAndSettingsPresenter::Log AlertsAndSettingsPresenter::log(const std::vector<KesraAlertEvent>& alerts,
                                                                std::size_t historyCount, VexoLanguage language) {
    Log out;
    out.title = vexoText("Alert History & Session Export", "Uyarı Geçmişi ve Oturum Dışa Aktarma", language);
    out.exportCSVText = vexoText("Export CSV", "CSV Aktar", language);
    out.exportJSONText = vexoText("Export JSON", "JSON Aktar", language);
    out.clearText = vexoText("Clear Alerts", "Uyarıları Temizle", language);
    // The clear button is offered whenever any alert exists, even when the rows below are capped.
    out.showsClear = !alerts.empty();
    // Rows are taken in the vector's own order and stop after maxLoggedAlerts. With 20 alerts,
    // only indices 0 to 14 become rows.
    for (std::size_t i = 0; i < alerts.size() && i < maxLoggedAlerts; ++i) {
        const auto& alert = alerts[i];
        // Only critical alerts get the octagon symbol and the danger colour; every other severity
        // gets the triangle and the warning colour.
        const bool critical = alert.severity == KesraAlertSeverity::critical;
        out.rows.push_back({alert.id, critical ? "exclamationmark.octagon.fill" : "exclamationmark.triangle.fill",
                            critical ? VexoGlassTokens::danger() : VexoGlassTokens::warning(),
                            vexoText(alert.messageEN, alert.messageTR, language), timeText(alert.timestamp)});
    }
    // The empty text is always built, using the number of telemetry snapshots the caller passes.
    // The view shows it only while there are no rows.
    const std::string count = std::to_string(historyCount);
    out.emptyText = vexoText("No threshold alerts triggered in this session. Recorded " + count + " telemetry snapshots.",
                             "Bu oturumda eşik aşımı uyarısı tetiklenmedi. " + count + " telemetri örneği kaydedildi.",
                             language);
    return out;
}

std::string AlertsAndSettingsPresenter::timeText(Date date) {
    // The date becomes whole milliseconds since the epoch because QDateTime::fromMSecsSinceEpoch
    // takes that unit; anything finer is dropped.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    const QLocale locale;
    // The locale's short time without its seconds, where it has them ("HH:mm:ss" → "HH:mm").
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // The pattern also takes a single "s" and a "." separator, so "h.mm.ss" becomes "h.mm" and
    // "h:mm:s AP" becomes "h:mm AP".
    format.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    // The time part is shown as local time; the date is discarded.
    return locale.toString(QDateTime::fromMSecsSinceEpoch(ms).time(), format).toStdString();
}

}  // namespace vexo
