/*
 * Tests for the presenter that turns stored Blackbox minute records and a window report into the
 * Blackbox page: tile texts and colours, chart series with gaps, the newest-first minute log and
 * the culprit rows. Records are built at fixed local clock times so the formatted "hh:mm" labels
 * can be written literally. Most tests pass a report made by BlackboxWindowReport::analyze from
 * the same records to present(); others fill a report by hand and call tiles(), minuteRow() or
 * chartSeries() directly. Each case runs in English, in Turkish, or in both.
 */
#include <cmath>
#include <ctime>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Tools/BlackboxTimelinePresenter.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

/// 14 December 2026 at hh:mm:ss in the local time zone, so time labels read as written.
Date localTime(int hour, int minute, int second = 0) {
    // mktime reads tm_year as years since 1900 and tm_mon from zero (11 is December); tm_isdst =
    // -1 lets it decide daylight saving itself, so the hour given is the hour that gets formatted.
    std::tm parts{};
    parts.tm_year = 2026 - 1900;
    parts.tm_mon = 11;
    parts.tm_mday = 14;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

// The culprit's CPU share is set to the peak CPU only when a culprit name is given; a random id
// lets the log test match rows to records.
BlackboxMinuteRecord record(int hour, int minute, double avgCPU, double peakCPU, std::optional<double> temp,
                            std::optional<std::int64_t> battery = std::nullopt,
                            std::optional<std::string> culprit = std::nullopt) {
    BlackboxMinuteRecord out;
    out.id = UUID::random();
    out.timestamp = localTime(hour, minute);
    out.avgCPUPercent = avgCPU;
    out.peakCPUPercent = peakCPU;
    out.peakTempCelsius = temp;
    out.batteryPercent = battery;
    out.topCulpritName = culprit;
    if (culprit) out.topCulpritCPUPercent = peakCPU;
    return out;
}

// With no records and an empty report, both languages show "--" placeholders, a zero throttled
// count in the success colour and an empty chart, and the clear action stays hidden. A 24-hour
// window reports index 4.
TEST(BlackboxTimelinePresenter, EmptyWindowShowsPlaceholdersAndEmptyStates) {
    const auto config = KesraAppConfiguration::makeDefault();
    for (const auto language : {VexoLanguage::en, VexoLanguage::tr}) {
        const auto page = BlackboxTimelinePresenter::present({}, BlackboxWindowReport{}, 24, config, language);
        const bool en = language == VexoLanguage::en;
        EXPECT_FALSE(page.showsClear);
        EXPECT_EQ(page.windowIndex, 4);
        EXPECT_EQ(page.tiles[0], (BlackboxTimelinePresenter::Tile{"flame.fill", en ? "Hottest Moment" : "En Sıcak An",
                                                                  "--", en ? "Recording…" : "Kaydediliyor…",
                                                                  VexoGlassTokens::textSecondary()}));
        EXPECT_EQ(page.tiles[1].value, "--");
        EXPECT_EQ(page.tiles[1].detail, "--");
        EXPECT_EQ(page.tiles[2].value, "--");
        EXPECT_EQ(page.tiles[2].detail, "--");
        EXPECT_EQ(page.tiles[2].color, VexoGlassTokens::success());
        EXPECT_EQ(page.tiles[3],
                  (BlackboxTimelinePresenter::Tile{
                      "exclamationmark.triangle.fill", en ? "Hot / Throttled" : "Sıcak / Kısıtlı Süre", "0 min",
                      en ? "0 recorded mins" : "0 dakikalık kayıt", VexoGlassTokens::success()}));
        EXPECT_TRUE(page.chart.isEmpty);
        // Only the start of the empty-chart text is pinned; the saved count inside the parentheses
        // follows the number of records passed.
        EXPECT_TRUE(page.chart.emptyText.starts_with(en ? "Collecting minute buckets (0 saved). "
                                                        : "Dakikalık kayıtlar toplanıyor (0 kayıt). "))
            << page.chart.emptyText;
        EXPECT_TRUE(page.culprits.empty());
        // The denominator is 24 × 60 = 1440 for every window here: the 1-hour and 3-hour tests
        // show it too.
        EXPECT_EQ(page.minuteCount, "0 / 1440");
        EXPECT_TRUE(page.minutes.empty());
        EXPECT_EQ(page.noMinutesText, en ? "No persisted Blackbox minutes yet." : "Henüz kayıtlı Kara Kutu dakikası yok.");
    }
}

// A single record is not enough to draw the chart, yet it appears in the log and enables the clear
// action. A 3-hour window reports index 1.
TEST(BlackboxTimelinePresenter, OneRecordKeepsTheChartEmptyButLogsIt) {
    const auto config = KesraAppConfiguration::makeDefault();
    const std::vector records{record(9, 5, 20, 49.5, std::nullopt, 87, "Safari")};
    const auto report = BlackboxWindowReport::analyze(records);
    const auto page = BlackboxTimelinePresenter::present(records, report, 3, config, VexoLanguage::en);
    EXPECT_TRUE(page.showsClear);
    EXPECT_EQ(page.windowIndex, 1);
    EXPECT_TRUE(page.chart.isEmpty);
    EXPECT_NE(page.chart.emptyText.find("(1 saved)"), std::string::npos);
    ASSERT_EQ(page.minutes.size(), 1u);
    EXPECT_EQ(page.minuteCount, "1 / 1440");
    // A hottest record without a temperature: "--" in the secondary colour, with its time and process.
    EXPECT_EQ(page.tiles[0].value, "--");
    EXPECT_EQ(page.tiles[0].color, VexoGlassTokens::textSecondary());
    EXPECT_EQ(page.tiles[0].detail, "09:05 \u2022 Safari");
    // Unlike the culprit rows, where 12.5 becomes "Peak 12%", this tile rounds the half upward.
    EXPECT_EQ(page.tiles[1].value, "50%");  // 49.5 rounds away from zero
    EXPECT_EQ(page.tiles[1].color, VexoProductPaletteColors::accentColor(config.hud.palette));
}

TEST(BlackboxTimelinePresenter, TileTextsAndColours) {
    auto config = KesraAppConfiguration::makeDefault();
    BlackboxWindowReport report;
    report.recordCount = 60;
    report.hottestRecord = record(13, 7, 40, 12.4, 87.5);
    report.busiestRecord = record(13, 9, 40, 12.4, 60);
    report.throttledMinutes = 3;
    config.temperatureUnit = TemperatureUnit::fahrenheit;
    auto tiles = BlackboxTimelinePresenter::tiles(report, config, VexoLanguage::en);
    EXPECT_EQ(tiles[0].value, "189.5°F");
    EXPECT_EQ(tiles[0].color, KesraColorSemantics::forTemperature(87.5));
    EXPECT_EQ(tiles[0].detail, "13:07 \u2022 System");
    EXPECT_EQ(tiles[1].value, "12%");
    EXPECT_EQ(tiles[1].detail, "13:09 \u2022 System");
    EXPECT_EQ(tiles[3].value, "3 min");
    EXPECT_EQ(tiles[3].detail, "60 recorded mins");
    // Three throttled minutes already turn the fourth tile to the danger colour.
    EXPECT_EQ(tiles[3].color, VexoGlassTokens::danger());

    struct Case {
        std::optional<std::int64_t> delta;
        std::optional<double> drain;
        std::optional<double> watts;
        const char* value;
        const char* detail;
        QColor color;
    };
    // The battery tile, checked in Turkish: a drain rate replaces the average power in the detail,
    // and -15% stays green while -16% turns to warning. 6.25 prints as 6.2 (an exact half, rounded
    // to even), and 9.95 prints as 9.9 because the stored double lies just below 9.95.
    const Case cases[] = {
        {3, std::nullopt, 12.34, "+3%", "Avg 12.3 W", VexoGlassTokens::success()},
        {0, std::nullopt, std::nullopt, "0%", "--", VexoGlassTokens::success()},
        {-15, 6.25, 12.34, "-15%", "6.2%/hr drain", VexoGlassTokens::success()},  // the drain wins over power
        {-16, 8.0, std::nullopt, "-16%", "8.0%/hr drain", VexoGlassTokens::warning()},
        {std::nullopt, std::nullopt, 9.95, "--", "Avg 9.9 W", VexoGlassTokens::success()},
    };
    for (const auto& c : cases) {
        report.batteryDeltaPercent = c.delta;
        report.batteryDrainPerHour = c.drain;
        report.avgWatts = c.watts;
        const auto tile = BlackboxTimelinePresenter::tiles(report, config, VexoLanguage::tr)[2];
        EXPECT_EQ(tile.title, "Pil Değişimi");
        EXPECT_EQ(tile.value, c.value);
        EXPECT_EQ(tile.detail, c.detail);
        EXPECT_EQ(tile.color, c.color) << c.value;
    }
}

// Sixty records from 10:00 to 10:59. The log keeps only the newest 24, newest first, so it ends at
// 10:59 − 23 = 10:36, while the chart keeps every record.
TEST(BlackboxTimelinePresenter, MinuteLogShowsTheNewest24NewestFirst) {
    auto config = KesraAppConfiguration::makeDefault();
    std::vector<BlackboxMinuteRecord> records;
    for (int m = 0; m < 60; ++m) records.push_back(record(10, m, 10 + m * 0.5, 20 + m, 50 + m * 0.25));
    const auto page = BlackboxTimelinePresenter::present(records, BlackboxWindowReport::analyze(records), 1, config,
                                                         VexoLanguage::en);
    EXPECT_EQ(page.minuteCount, "60 / 1440");
    ASSERT_EQ(page.minutes.size(), 24u);
    EXPECT_EQ(page.minutes.front().time, "10:59");
    EXPECT_EQ(page.minutes.front().id, records.back().id);
    EXPECT_EQ(page.minutes.back().time, "10:36");
    // The chart still plots all 60, from the first minute to the last.
    ASSERT_FALSE(page.chart.isEmpty);
    // Series 1 is the CPU series, as the gap test shows.
    EXPECT_EQ(page.chart.series[1].values.size(), 60u);
    EXPECT_EQ(page.chart.firstTime, "10:00");
    EXPECT_EQ(page.chart.lastTime, "10:59");
}

// Each minute-row column, with and without the optional fields. 37.5 and 91.6 round to 38 and 92.
// The lightning prefix marks a plugged-in record, and it goes away for the plain "87%" further
// down.
TEST(BlackboxTimelinePresenter, MinuteRowColumns) {
    auto config = KesraAppConfiguration::makeDefault();
    auto charging = record(8, 30, 37.5, 91.6, 71.96, 87, "kwin_x11");
    charging.isPluggedIn = true;
    charging.avgWatts = 14.5;
    auto row = BlackboxTimelinePresenter::minuteRow(charging, config);
    EXPECT_EQ(row.time, "08:30");
    EXPECT_EQ(row.cpu, "CPU 38% (pk 92%)");
    EXPECT_EQ(row.temp, "72.0°C");  // one decimal rounds up, the colour judges the Celsius value
    EXPECT_EQ(row.tempColor, KesraColorSemantics::forTemperature(71.96));
    EXPECT_EQ(row.battery, "\u26A187%");
    EXPECT_EQ(row.watts, "14W");  // printf rounding: halves to even
    EXPECT_EQ(row.culprit, "kwin_x11");

    auto bare = record(8, 31, 5, 9, std::nullopt);
    // Switching to Fahrenheit also changes how temperatures are printed: 40 °C prints as 104.0 °F.
    config.temperatureUnit = TemperatureUnit::fahrenheit;
    row = BlackboxTimelinePresenter::minuteRow(bare, config);
    EXPECT_EQ(row.temp, "--");
    EXPECT_EQ(row.tempColor, VexoGlassTokens::textSecondary());
    EXPECT_FALSE(row.battery);
    EXPECT_FALSE(row.watts);
    EXPECT_FALSE(row.culprit);
    bare.batteryPercent = 87;
    EXPECT_EQ(BlackboxTimelinePresenter::minuteRow(bare, config).battery, "87%");
    bare.peakTempCelsius = 40;
    EXPECT_EQ(BlackboxTimelinePresenter::minuteRow(bare, config).temp, "104.0°F");
}

// Series come in the order temp, cpu, bat, and the CPU line plots the average rather than the peak
// (10–16, not 20). A missing value becomes NaN, and the seven-minute jump from 7:02 to 7:09 adds
// one NaN rather than seven.
TEST(BlackboxTimelinePresenter, ChartSeriesLeaveGapsForMissingValuesAndMinutes) {
    const QColor accent(1, 2, 3);
    const std::vector records{
        record(7, 0, 10, 20, 50, 80),
        record(7, 1, 12, 20, std::nullopt, std::nullopt),
        record(7, 2, 14, 20, 52, 79),
        record(7, 9, 16, 20, 53, 78),  // seven minutes without a sample before it
    };
    const auto series = BlackboxTimelinePresenter::chartSeries(records, accent);
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0].id, "temp");
    EXPECT_EQ(series[0].name, "Temp");
    EXPECT_EQ(series[0].color, VexoGlassTokens::danger());
    EXPECT_EQ(series[1].id, "cpu");
    EXPECT_EQ(series[1].color, accent);
    EXPECT_EQ(series[2].id, "bat");
    EXPECT_EQ(series[2].color, VexoGlassTokens::success());
    // Renders each value as its whole number and a space, or "_" for NaN, so a gap shows up as a
    // "_" right before the next number.
    const auto shape = [](const std::vector<double>& values) {
        std::string out;
        for (double v : values) out += std::isnan(v) ? "_" : std::to_string(static_cast<int>(v)) + " ";
        return out;
    };
    EXPECT_EQ(shape(series[0].values), "50 _52 _53 ");
    EXPECT_EQ(shape(series[1].values), "10 12 14 _16 ");
    EXPECT_EQ(shape(series[2].values), "80 _79 _78 ");
}

// Culprit tuples are turned into rows: 42 becomes "42 min", 98.6 becomes "Peak 99%" and a missing
// temperature gives "--" in the secondary colour. In Turkish, a 6-hour window reports index 2
// while the page title still names 24 hours.
TEST(BlackboxTimelinePresenter, CulpritRowsAndTexts) {
    auto config = KesraAppConfiguration::makeDefault();
    BlackboxWindowReport report;
    report.topCulprits = {{"clang", "clang", 42, 98.6, 91.0}, {"baloo", "baloo", 3, 12.5, std::nullopt}};
    auto page = BlackboxTimelinePresenter::present({}, report, 6, config, VexoLanguage::tr);
    EXPECT_EQ(page.culpritTitle, "Seçili Dönemde En Çok Isı & Yük Üretenler");
    ASSERT_EQ(page.culprits.size(), 2u);
    EXPECT_EQ(page.culprits[0], (BlackboxTimelinePresenter::CulpritRow{"clang", "clang", "42 min", "Peak 99%", "91.0°C",
                                                                       KesraColorSemantics::forTemperature(91.0)}));
    EXPECT_EQ(page.culprits[1], (BlackboxTimelinePresenter::CulpritRow{"baloo", "baloo", "3 min", "Peak 12%", "--",
                                                                       VexoGlassTokens::textSecondary()}));
    EXPECT_EQ(page.windowIndex, 2);
    EXPECT_EQ(page.title, "24 Saatlik Pil & Isı Kara Kutusu");
    EXPECT_EQ(page.snapshotText, "Şimdi Kaydet");
    EXPECT_EQ(page.chart.legend[1], (BlackboxTimelinePresenter::LegendItem{"CPU %", page.accent}));
    EXPECT_EQ(page.chart.legend[2].label, "Pil %");
    // A 2-hour window gives -1.
    EXPECT_EQ(BlackboxTimelinePresenter::present({}, report, 2, config, VexoLanguage::en).windowIndex, -1);
}

}  // namespace
}  // namespace vexo
