/*
 * Turns the blackbox minute records and their window report into finished text, colours and chart
 * data for the blackbox page. `present` is the entry point: it fills the header strings and picks
 * the window index. It then delegates to `tiles`, `chart`, `culprits` and `minutes`, passing down
 * one palette accent so the chart, legend and culprit CPU column agree. A missing or non-finite
 * reading becomes the "--" placeholder in text and a NaN gap in chart series. Records are read
 * oldest first: the chart takes the front and back as its first and last times, and the minute log
 * walks from the end.
 */
#include "VexoKesraApp/Studio/Tools/BlackboxTimelinePresenter.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"

namespace vexo {

namespace {

// The placeholder shared by every absent figure on the page.
constexpr const char* kNoTimelineFigure = "--";
// NaN marks a break in a chart line. It is pushed both for missing readings and for gaps in time.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// Text and colour are both derived from the same optional, so an absent temperature gets the "--"
// text and the matching absent-reading colour together.
QColor temperatureColor(std::optional<double> celsius) { return KesraColorSemantics::forTemperature(celsius); }

}  // namespace

std::string BlackboxTimelinePresenter::timeLabel(Date date) {
    // Converts to `time_t` and then to local broken-down time. If `localtime_r` fails, the label
    // falls back to "00:00" rather than an unset time.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) return "00:00";
    // 16 bytes hold "HH:MM" plus the terminator, with room to spare if a field prints more digits.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

std::string BlackboxTimelinePresenter::topProcessText(const BlackboxMinuteRecord& record) {
    // The culprit name goes through `ForeignText::printable`, and a record with no culprit is
    // blamed on "System".
    return timeLabel(record.timestamp) + " \u2022 " + ForeignText::printable(record.topCulpritName.value_or("System"));
}

std::string BlackboxTimelinePresenter::batteryDeltaText(std::optional<std::int64_t> delta) {
    if (!delta) return kNoTimelineFigure;
    // Only values of 1 and above get a plus sign; `to_string` supplies the minus. So 5 gives
    // "+5%", 0 gives "0%" and -12 gives "-12%".
    return (*delta >= 1 ? "+" : "") + std::to_string(*delta) + "%";
}

std::string BlackboxTimelinePresenter::temperatureText(std::optional<double> celsius, TemperatureUnit unit) {
    // Non-finite values are caught here, so NaN and infinity never reach `format`.
    if (!celsius || !std::isfinite(*celsius)) return kNoTimelineFigure;
    return format(unit, *celsius, 1);
}

std::array<BlackboxTimelinePresenter::Tile, 4> BlackboxTimelinePresenter::tiles(const BlackboxWindowReport& report,
                                                                                const KesraAppConfiguration& config,
                                                                                VexoLanguage language) {
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    std::array<Tile, 4> out;

    const auto& hottest = report.hottestRecord;
    // `hottestTemp` is empty when there is no hottest record, so the value text and colour fall
    // back together.
    const std::optional<double> hottestTemp = hottest ? hottest->peakTempCelsius : std::nullopt;
    // Before any hottest record exists, the detail line says "Recording…" instead of a process.
    out[0] = Tile{"flame.fill", vexoText("Hottest Moment", "En Sıcak An", language),
                  temperatureText(hottestTemp, config.temperatureUnit),
                  hottest ? topProcessText(*hottest) : vexoText("Recording…", "Kaydediliyor…", language),
                  temperatureColor(hottestTemp)};

    const auto& busiest = report.busiestRecord;
    std::string burst = kNoTimelineFigure;
    // Needs a finite peak. `CLocaleFormat` rounds it to an integer before the "%" is appended.
    if (busiest && std::isfinite(busiest->peakCPUPercent))
        burst = CLocaleFormat::roundedInteger(busiest->peakCPUPercent) + "%";
    out[1] = Tile{"cpu", vexoText("Peak CPU Burst", "Tepe CPU Yükü", language), burst,
                  busiest ? topProcessText(*busiest) : kNoTimelineFigure, accent};

    std::string drain = kNoTimelineFigure;
    // The per-hour drain rate wins over average watts, and "--" is left when neither is present
    // and finite. For example, 3.4 gives "3.4%/hr drain", or with no drain rate 12 W gives "Avg
    // 12.0 W".
    if (report.batteryDrainPerHour && std::isfinite(*report.batteryDrainPerHour))
        drain = CLocaleFormat::printf("%.1f%%/hr drain", *report.batteryDrainPerHour);
    else if (report.avgWatts && std::isfinite(*report.avgWatts))
        drain = CLocaleFormat::printf("Avg %.1f W", *report.avgWatts);
    // The threshold is inclusive: -16 shows warning and -15 shows success. A missing delta counts
    // as no steep fall.
    const bool steepFall = report.batteryDeltaPercent && *report.batteryDeltaPercent <= -16;
    out[2] = Tile{"battery.75percent", vexoText("Battery Delta", "Pil Değişimi", language),
                  batteryDeltaText(report.batteryDeltaPercent), drain,
                  steepFall ? VexoGlassTokens::warning() : VexoGlassTokens::success()};

    // Any throttled minute at all turns the tile to the danger colour; zero shows success.
    out[3] = Tile{"exclamationmark.triangle.fill", vexoText("Hot / Throttled", "Sıcak / Kısıtlı Süre", language),
                  std::to_string(report.throttledMinutes) + " min",
                  std::to_string(report.recordCount) + vexoText(" recorded mins", " dakikalık kayıt", language),
                  report.throttledMinutes == 0 ? VexoGlassTokens::success() : VexoGlassTokens::danger()};
    return out;
}

std::vector<KesraMultiSeriesChartView::Series> BlackboxTimelinePresenter::chartSeries(
    const std::vector<BlackboxMinuteRecord>& records, const QColor& accent) {
    // The three series are in the same order as the legend built in `chart`.
    KesraMultiSeriesChartView::Series temp{"temp", "Temp", {}, VexoGlassTokens::danger()};
    KesraMultiSeriesChartView::Series cpu{"cpu", "CPU", {}, accent};
    KesraMultiSeriesChartView::Series bat{"bat", "Bat", {}, VexoGlassTokens::success()};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        // The gap test starts at the second record and measures seconds between neighbours. Over
        // 90 s, one NaN goes into all three series so they stay the same length and break at the
        // same point. Records 300 s apart give [a, NaN, b].
        if (i > 0) {
            const double apart =
                std::chrono::duration<double>(record.timestamp - records[i - 1].timestamp).count();
            if (apart > chartGapSeconds) {
                temp.values.push_back(kGap);
                cpu.values.push_back(kGap);
                bat.values.push_back(kGap);
            }
        }
        // A missing temperature or battery reading becomes NaN. CPU always has a value.
        temp.values.push_back(record.peakTempCelsius.value_or(kGap));
        cpu.values.push_back(record.avgCPUPercent);
        bat.values.push_back(record.batteryPercent ? static_cast<double>(*record.batteryPercent) : kGap);
    }
    return {std::move(temp), std::move(cpu), std::move(bat)};
}

BlackboxTimelinePresenter::Chart BlackboxTimelinePresenter::chart(const std::vector<BlackboxMinuteRecord>& records,
                                                                  const QColor& accent, VexoLanguage language) {
    Chart out;
    out.title = vexoText("Historical Timeline (Temp °C / CPU % / Battery %)",
                         "Geçmiş Zaman Çizelgesi (Sıcaklık °C / CPU % / Pil %)", language);
    out.legend = {LegendItem{vexoText("Peak Temp", "Tepe Sıcaklık", language), VexoGlassTokens::danger()},
                  LegendItem{"CPU %", accent},
                  LegendItem{vexoText("Battery %", "Pil %", language), VexoGlassTokens::success()}};
    // With fewer than two records there is no line to draw. The empty text is still built with the
    // record count so the view can show it.
    out.isEmpty = records.size() < 2;
    const std::string count = std::to_string(records.size());
    out.emptyText = vexoText("Collecting minute buckets (" + count +
                                 " saved). Click 'Snapshot' to record immediately or let VexoKesra run in the "
                                 "background.",
                             "Dakikalık kayıtlar toplanıyor (" + count +
                                 " kayıt). Hemen kaydetmek için 'Şimdi Kaydet'e basın veya VexoKesra'un arka "
                                 "planda çalışmasına izin verin.",
                             language);
    // Series and time labels are filled only when the chart will show. An empty chart leaves them
    // empty.
    if (!out.isEmpty) {
        out.series = chartSeries(records, accent);
        out.firstTime = timeLabel(records.front().timestamp);
        out.lastTime = timeLabel(records.back().timestamp);
    }
    return out;
}

std::vector<BlackboxTimelinePresenter::CulpritRow> BlackboxTimelinePresenter::culprits(
    const BlackboxWindowReport& report, const KesraAppConfiguration& config) {
    std::vector<CulpritRow> out;
    // Culprits keep the report's order. `%.0f` rounds the peak CPU to a whole number.
    for (const auto& culprit : report.topCulprits) {
        out.push_back(CulpritRow{culprit.id, ForeignText::printable(culprit.name),
                                 std::to_string(culprit.appearances) + " min",
                                 CLocaleFormat::printf("Peak %.0f%%", culprit.peakCPUPercent),
                                 temperatureText(culprit.peakTempCelsius, config.temperatureUnit),
                                 temperatureColor(culprit.peakTempCelsius)});
    }
    return out;
}

BlackboxTimelinePresenter::MinuteRow BlackboxTimelinePresenter::minuteRow(const BlackboxMinuteRecord& record,
                                                                          const KesraAppConfiguration& config) {
    MinuteRow row;
    row.id = record.id;
    row.time = timeLabel(record.timestamp);
    // Average and peak both print without decimals, so 12.4 and 63.7 give "CPU 12% (pk 64%)".
    row.cpu = CLocaleFormat::printf("CPU %.0f%% (pk %.0f%%)", record.avgCPUPercent, record.peakCPUPercent);
    row.temp = temperatureText(record.peakTempCelsius, config.temperatureUnit);
    row.tempColor = temperatureColor(record.peakTempCelsius);
    // Battery, watts and culprit stay `nullopt` when the record lacks them, and the view hides
    // those columns.
    if (record.batteryPercent)
        row.battery = std::string(record.isPluggedIn ? "\u26A1" : "") + std::to_string(*record.batteryPercent) + "%";
    if (record.avgWatts) row.watts = CLocaleFormat::printf("%.0fW", *record.avgWatts);
    if (record.topCulpritName) row.culprit = ForeignText::printable(*record.topCulpritName);
    return row;
}

std::vector<BlackboxTimelinePresenter::MinuteRow> BlackboxTimelinePresenter::minutes(
    const std::vector<BlackboxMinuteRecord>& records, const KesraAppConfiguration& config) {
    std::vector<MinuteRow> out;
    // Iterates in reverse for newest first and stops after `minuteLogRows` (24) rows.
    for (auto it = records.rbegin(); it != records.rend() && out.size() < minuteLogRows; ++it)
        out.push_back(minuteRow(*it, config));
    return out;
}

BlackboxTimelinePresenter::Page BlackboxTimelinePresenter::present(const std::vector<BlackboxMinuteRecord>& records,
                                                                   const BlackboxWindowReport& report,
                                                                   double windowHours,
                                                                   const KesraAppConfiguration& config,
                                                                   VexoLanguage language) {
    Page page;
    page.accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    page.title = vexoText("24-Hour Thermal & Battery Blackbox", "24 Saatlik Pil & Isı Kara Kutusu", language);
    page.subtitle = vexoText(
        "Persistent 1-minute hardware rollups stored locally — track overnight battery drain, heat spikes & culprit "
        "apps.",
        "Yerel olarak saklanan dakikalık donanım kayıtları — gece pil düşüşlerini, ısı sıçramalarını ve sorumlu "
        "uygulamaları izleyin.",
        language);
    page.snapshotText = vexoText("Snapshot", "Şimdi Kaydet", language);
    page.exportToolTip = vexoText("Export Blackbox JSON", "Kara Kutu JSON Aktar", language);
    page.clearToolTip = vexoText("Clear 24h Blackbox", "24s Kara Kutu'yu Temizle", language);
    // Clear is offered only when there is at least one record.
    page.showsClear = !records.empty();
    // This is an exact double comparison, so 6 gives index 2 but a window of 2 hours leaves -1.
    for (std::size_t i = 0; i < windowChoices.size(); ++i) {
        if (windowChoices[i] == windowHours) page.windowIndex = static_cast<int>(i);
    }
    page.tiles = tiles(report, config, language);
    // Reuses `page.accent`, so the chart's CPU line matches the header tint.
    page.chart = chart(records, page.accent, language);
    page.culpritTitle =
        vexoText("Top Heat & Load Culprits in Window", "Seçili Dönemde En Çok Isı & Yük Üretenler", language);
    page.culprits = culprits(report, config);
    page.minuteLogTitle = vexoText("Recent Minute Snapshots", "Son Dakika Kayıtları", language);
    // Counts the records passed in against 1440, the minutes in 24 hours.
    page.minuteCount = std::to_string(records.size()) + " / 1440";
    page.minutes = minutes(records, config);
    page.noMinutesText =
        vexoText("No persisted Blackbox minutes yet.", "Henüz kayıtlı Kara Kutu dakikası yok.", language);
    return page;
}

}  // namespace vexo
