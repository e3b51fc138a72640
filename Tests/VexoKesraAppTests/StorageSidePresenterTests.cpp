/*
 * Tests the static functions of StorageSidePresenter that turn NVMe SMART snapshots, disk
 * snapshots, telemetry history and volume entries into display models: the health gauge and its
 * tiles, the throughput tiles and chart, and the volume rows. drive() gives one healthy baseline
 * drive that each case edits in place, so only the fields under test change. history() builds a
 * read series that rises by one per point, so a test can tell which points a chart window kept.
 * Colours are compared against the design tokens, and text is compared in English and Turkish.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Hardware/StorageSidePresenter.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

// Baseline values chosen for known tile texts: 31.04e12 bytes written shows as "31.0 TBW",
// 48.26e12 read as "48.3 TB", and 3 % used gives a 97 % health gauge.
NVMeSmartSnapshot drive() {
    NVMeSmartSnapshot smart;
    smart.isAvailable = true;
    smart.modelName = "Samsung SSD 980 PRO 1TB";
    smart.percentageUsed = 3;
    smart.availableSparePercent = 100;
    smart.temperatureCelsius = 41;
    smart.totalBytesRead = 48'260'000'000'000;
    smart.totalBytesWritten = 31'040'000'000'000;
    smart.powerCycles = 1204;
    smart.powerOnHours = 5120;
    return smart;
}

// Point i reads read + i and writes write. For example, history(200, 0, 0) ends with a read of
// 199, and its last 90 points start at 110.
std::vector<TelemetryHistoryPoint> history(int count, double read, double write) {
    std::vector<TelemetryHistoryPoint> points(count);
    for (int i = 0; i < count; ++i) {
        points[i].diskReadBytesPerSec = read + i;
        points[i].diskWriteBytesPerSec = write;
    }
    return points;
}

// The cases trace the thresholds. Health stays success up to 20 % used, is warning from 21 to 50,
// and is danger above 50. The gauge is 100 − used, floored at 0, so 130 gives "0%" and progress 0.
// The wear tile turns danger at 80. Any critical-warning bit or any media error makes health
// danger even at 0 % used, and the errors tile shows the count, in danger when it is nonzero.
TEST(StorageSidePresenter, HealthColourGaugeAndWear) {
    struct Case {
        const char* name;
        std::int64_t used;
        std::uint8_t criticalWarning;
        std::uint64_t mediaErrors;
        QColor health;
        const char* gauge;
        double progress;
        const char* wear;
        QColor wearColor;
        const char* errors;
        QColor errorsColor;
    } cases[] = {
        {"20 % used", 20, 0, 0, VexoGlassTokens::success(), "80%", 0.8, "20%", VexoGlassTokens::textPrimary(), "0",
         VexoGlassTokens::success()},
        {"21 % used", 21, 0, 0, VexoGlassTokens::warning(), "79%", 0.79, "21%", VexoGlassTokens::textPrimary(), "0",
         VexoGlassTokens::success()},
        {"50 % used", 50, 0, 0, VexoGlassTokens::warning(), "50%", 0.5, "50%", VexoGlassTokens::textPrimary(), "0",
         VexoGlassTokens::success()},
        {"51 % used", 51, 0, 0, VexoGlassTokens::danger(), "49%", 0.49, "51%", VexoGlassTokens::textPrimary(), "0",
         VexoGlassTokens::success()},
        {"wear 79", 79, 0, 0, VexoGlassTokens::danger(), "21%", 0.21, "79%", VexoGlassTokens::textPrimary(), "0",
         VexoGlassTokens::success()},
        {"wear 80", 80, 0, 0, VexoGlassTokens::danger(), "20%", 0.2, "80%", VexoGlassTokens::danger(), "0",
         VexoGlassTokens::success()},
        {"130 % used", 130, 0, 0, VexoGlassTokens::danger(), "0%", 0, "130%", VexoGlassTokens::danger(), "0",
         VexoGlassTokens::success()},
        {"critical warning", 0, 0x04, 0, VexoGlassTokens::danger(), "100%", 1, "0%", VexoGlassTokens::textPrimary(),
         "0", VexoGlassTokens::success()},
        {"media error", 0, 0, 1, VexoGlassTokens::danger(), "100%", 1, "0%", VexoGlassTokens::textPrimary(), "1",
         VexoGlassTokens::danger()},
    };
    for (const auto& c : cases) {
        NVMeSmartSnapshot smart = drive();
        // Only these three fields vary, so every other tile keeps the baseline drive's value.
        smart.percentageUsed = c.used;
        smart.criticalWarning = c.criticalWarning;
        smart.mediaErrors = c.mediaErrors;
        const auto model = StorageSidePresenter::driveHealth(smart, TemperatureUnit::celsius, false, VexoLanguage::en);
        EXPECT_EQ(model.healthColor, c.health) << c.name;
        EXPECT_EQ(model.gaugeValue, c.gauge) << c.name;
        EXPECT_DOUBLE_EQ(model.gaugeProgress, c.progress) << c.name;
        // Tile 2 is "Wear Used" and tile 7 is "Media Errors", in the order the next test checks.
        EXPECT_EQ(model.tiles[2].value, c.wear) << c.name;
        EXPECT_EQ(model.tiles[2].color, c.wearColor) << c.name;
        EXPECT_EQ(model.tiles[7].value, c.errors) << c.name;
        EXPECT_EQ(model.tiles[7].color, c.errorsColor) << c.name;
    }
}

// With the third argument false, no clean button is offered. The Turkish case passes true and
// Fahrenheit: 75 °C × 9/5 + 32 = 167 °F.
TEST(StorageSidePresenter, DriveTilesAndCleanButton) {
    const auto english = StorageSidePresenter::driveHealth(drive(), TemperatureUnit::celsius, false, VexoLanguage::en);
    EXPECT_EQ(english.title, "NVMe SSD SMART Health & Lifetime TBW");
    EXPECT_EQ(english.modelName, "Samsung SSD 980 PRO 1TB");
    EXPECT_EQ(english.gaugeLabel, "HEALTH");
    EXPECT_FALSE(english.cleanButtonText);
    // The tiles come in this fixed order. Their captions are empty, and the temperature colour
    // comes from the Celsius reading.
    const StorageSidePresenter::Tile expected[] = {
        {"Lifetime Written", "31.0 TBW", "", StorageSidePresenter::pink()},
        {"Lifetime Read", "48.3 TB", "", StorageSidePresenter::violet()},
        {"Wear Used", "3%", "", VexoGlassTokens::textPrimary()},
        {"Available Spare", "100%", "", VexoGlassTokens::success()},
        {"Power-On Hours", "5120 h", "", VexoGlassTokens::textPrimary()},
        {"Power Cycles", "1204", "", VexoGlassTokens::textSecondary()},
        {"SMART Temp", "41°C", "", KesraColorSemantics::forTemperature(41)},
        {"Media Errors", "0", "", VexoGlassTokens::success()},
    };
    ASSERT_EQ(english.tiles.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(english.tiles[i], expected[i]) << i;

    NVMeSmartSnapshot hot = drive();
    hot.temperatureCelsius = 75;
    const auto turkish = StorageSidePresenter::driveHealth(hot, TemperatureUnit::fahrenheit, true, VexoLanguage::tr);
    EXPECT_EQ(turkish.title, "NVMe SSD SMART Sağlığı & Ömür Boyu TBW");
    EXPECT_EQ(turkish.cleanButtonText, "VexoSweep ile Temizle");
    EXPECT_EQ(turkish.tiles[6].title, "SMART Sıcaklık");
    EXPECT_EQ(turkish.tiles[6].value, "167°F");
    // The colour follows the Celsius value whatever the unit shown.
    EXPECT_EQ(turkish.tiles[6].color, VexoGlassTokens::warning());
}

// chartWindow keeps at most the last 90 points. In the cases, a peak of 20,000,000 scales to
// 23,000,000, which is 1.15 times the peak. A read peak of 5,000,000 (5,000,000 − 9 + 9) gives
// 5,750,000, which is raised to the 10,000,000 floor. A NaN read stays NaN for each i and is
// skipped, so the write decides. An empty window scales to 11,500,000.
TEST(StorageSidePresenter, ChartWindowAndScale) {
    const std::vector<TelemetryHistoryPoint> none;
    EXPECT_TRUE(StorageSidePresenter::chartWindow(none).empty());
    EXPECT_DOUBLE_EQ(StorageSidePresenter::chartScale(StorageSidePresenter::chartWindow(none)), 11'500'000);

    const auto long_ = history(200, 0, 0);
    const auto window = StorageSidePresenter::chartWindow(long_);
    // Of 200 points, the window holds indices 110 to 199.
    ASSERT_EQ(window.size(), 90u);
    EXPECT_EQ(window.front().diskReadBytesPerSec, 110);
    EXPECT_EQ(window.back().diskReadBytesPerSec, 199);
    // A history shorter than 90 points is kept whole.
    EXPECT_EQ(StorageSidePresenter::chartWindow(history(12, 0, 0)).size(), 12u);

    struct Case {
        const char* name;
        double read;
        double write;
        double scale;
    } cases[] = {
        {"20 M written", 1'000, 20'000'000, 23'000'000},
        {"5 M read", 5'000'000 - 9, 0, 10'000'000},
        {"not a number is skipped", std::nan(""), 20'000'000, 23'000'000},
    };
    for (const auto& c : cases) {
        const auto points = history(10, c.read, c.write);
        EXPECT_NEAR(StorageSidePresenter::chartScale(StorageSidePresenter::chartWindow(points)), c.scale, 1e-3)
            << c.name;
    }
    // A peak older than the window does not count.
    auto points = history(100, 0, 0);
    // Index 5 of 100 lies outside the window, which keeps indices 10 to 99. The 80,000,000 peak is
    // therefore ignored, and the largest remaining read is 99, so the 10,000,000 floor applies.
    points[5].diskWriteBytesPerSec = 80'000'000;
    EXPECT_NEAR(StorageSidePresenter::chartScale(StorageSidePresenter::chartWindow(points)), 10'000'000, 1e-3);
}

// iopsCaption rounds to the nearest whole number (2.5 → 3, 0.4 → 0). It shows "--" for NaN and for
// values as large as 1e300.
TEST(StorageSidePresenter, Throughput) {
    EXPECT_EQ(StorageSidePresenter::iopsCaption(2.5), "3 IOPS");
    EXPECT_EQ(StorageSidePresenter::iopsCaption(0.4), "0 IOPS");
    EXPECT_EQ(StorageSidePresenter::iopsCaption(std::nan("")), "-- IOPS");
    EXPECT_EQ(StorageSidePresenter::iopsCaption(1e300), "-- IOPS");

    DiskSnapshot disk;
    disk.readBytesPerSec = 12'400'000;
    disk.writeBytesPerSec = 800;
    disk.readIOPS = 2.5;
    disk.writeIOPS = 0.4;
    // The expected text for this uint64 maximum, "9223372.04 TB", equals the int64 maximum
    // (9,223,372,036,854,775,807) divided by 1e12.
    disk.totalReadBytes = std::numeric_limits<std::uint64_t>::max();
    disk.totalWrittenBytes = 3'000'000'000;
    // There are 120 points, so the window starts at index 30 and its first read is 1,000,030. The
    // write peak of 2,000,000 × 1.15 = 2,300,000 is below the floor, so the scale is 10,000,000.
    const auto points = history(120, 1'000'000, 2'000'000);
    const auto model =
        StorageSidePresenter::throughput(disk, 41.3, points, TemperatureUnit::celsius, false, VexoLanguage::en);
    EXPECT_EQ(model.title, "Disk I/O Throughput");
    ASSERT_TRUE(model.ssdTemperature);
    EXPECT_EQ(model.ssdTemperature->text, "SSD Temp: 41.3°C");
    EXPECT_EQ(model.ssdTemperature->color, KesraColorSemantics::forTemperature(41.3));
    const StorageSidePresenter::Tile expected[] = {
        {"Read Speed", "12.4 MB/s", "3 IOPS", StorageSidePresenter::violet()},
        {"Write Speed", "800 B/s", "0 IOPS", StorageSidePresenter::pink()},
        {"Boot Total Read", "9223372.04 TB", "Since boot", VexoGlassTokens::textSecondary()},
        {"Boot Total Written", "3.00 GB", "Since boot", VexoGlassTokens::textSecondary()},
    };
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(model.rateTiles[i], expected[i]) << i;
    ASSERT_TRUE(model.chartSeries);
    ASSERT_EQ(model.chartSeries->size(), 2u);
    EXPECT_EQ((*model.chartSeries)[0].id, "read");
    EXPECT_EQ((*model.chartSeries)[1].id, "write");
    EXPECT_EQ((*model.chartSeries)[0].values.size(), 90u);
    EXPECT_EQ((*model.chartSeries)[0].values.front(), 1'000'030);
    EXPECT_EQ((*model.chartSeries)[1].color, StorageSidePresenter::pink());
    EXPECT_NEAR(model.chartScale, 10'000'000, 1e-3);  // 2.3 M raised to the floor

    // Without a temperature there is no SSD temperature line, and with the fifth argument true
    // there is no chart series. The "Since boot" caption stays English under Turkish.
    const auto collapsed =
        StorageSidePresenter::throughput(disk, std::nullopt, points, TemperatureUnit::celsius, true, VexoLanguage::tr);
    EXPECT_EQ(collapsed.title, "Disk Okuma / Yazma Hızı");
    EXPECT_FALSE(collapsed.ssdTemperature);
    EXPECT_FALSE(collapsed.chartSeries);
    EXPECT_EQ(collapsed.rateTiles[2].title, "Toplam Okunan");
    EXPECT_EQ(collapsed.rateTiles[2].caption, "Since boot");
}

// Used space is total − available. For example, 1e12 − 120e9 = 880e9 is 88 % and the bar is mint.
// 885e9 is 88.5 %, shown rounded as 89 % and drawn in danger. When available exceeds total, used
// clamps to 0. A zero total gives 0 % and progress 0.
TEST(StorageSidePresenter, VolumeRows) {
    struct Case {
        const char* name;
        std::int64_t total;
        std::int64_t available;
        const char* usage;
        double progress;
        QColor bar;
    } cases[] = {
        {"88 %", 1'000'000'000'000, 120'000'000'000, "880.00 GB / 1.00 TB (88%)", 0.88, StorageSidePresenter::mint()},
        {"88.5 %", 1'000'000'000'000, 115'000'000'000, "885.00 GB / 1.00 TB (89%)", 0.885,
         VexoGlassTokens::danger()},
        {"available above total", 500'000'000'000, 600'000'000'000, "0 B / 500.00 GB (0%)", 0,
         StorageSidePresenter::mint()},
        {"no capacity", 0, 0, "0 B / 0 B (0%)", 0, StorageSidePresenter::mint()},
    };
    for (const auto& c : cases) {
        const VolumeUsageEntry volume{"/data", "Data", "/data", c.total, c.available, false};
        const auto row = StorageSidePresenter::volumeRow(volume);
        EXPECT_EQ(row.usage, c.usage) << c.name;
        EXPECT_NEAR(row.progress, c.progress, 1e-12) << c.name;
        EXPECT_EQ(row.barColor, c.bar) << c.name;
        EXPECT_EQ(row.name, "Data");
        EXPECT_EQ(row.mountPath, "/data");
    }
    // An empty list still gets its title. Rows keep the input order and are not sorted by id.
    const auto empty = StorageSidePresenter::volumes({}, VexoLanguage::tr);
    EXPECT_EQ(empty.title, "Bağlı Disk Bölümleri");
    EXPECT_TRUE(empty.rows.empty());
    const auto two = StorageSidePresenter::volumes(
        {{"/b", "B", "/b", 10, 5, false}, {"/a", "A", "/a", 10, 1, true}}, VexoLanguage::en);
    ASSERT_EQ(two.rows.size(), 2u);
    EXPECT_EQ(two.rows[0].id, "/b");  // in the snapshot's order
    EXPECT_EQ(two.rows[1].id, "/a");
}

}  // namespace
}  // namespace vexo
