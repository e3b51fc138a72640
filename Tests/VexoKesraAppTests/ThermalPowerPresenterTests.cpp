/*
 * Checks that ThermalPowerPresenter turns fan, temperature, power and battery readings into
 * display rows and tiles with fixed text, rounding and colours. Each test fills a plain snapshot,
 * calls one static presenter method and compares the returned strings, progress values and
 * colours. Case tables print the case name on failure. Language and temperature unit are passed on
 * each call, so one snapshot is checked in English, Turkish, Celsius and Fahrenheit.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Hardware/ThermalPowerPresenter.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

// Expected colour for a fan or temperature below the warning threshold, compared exactly with the
// presenter's colour.
const QColor kCyan(56, 232, 255);

// Fixes the id and name so only the RPM values vary between cases; the target defaults to 0, which
// prints as "Target 0".
FanReading fan(double current, double min, double max, double target = 0) {
    FanReading reading;
    reading.id = 3;
    reading.name = "Left Fan";
    reading.currentRPM = current;
    reading.minRPM = min;
    reading.maxRPM = max;
    reading.targetRPM = target;
    return reading;
}

TEST(ThermalPowerPresenter, FanRows) {
    // Percent is (current − min) / (max − min) × 100 clamped to 0–100, e.g. 2212.6 / 4800 × 100 ≈
    // 46.1 shown as "46%". With a span of only 0.5 RPM it becomes current / max, 2000 / 4000 = 50,
    // and with no maximum it is 0. The minimum is cut (3999.5 shows 3999) while speed rounds
    // halves away from zero (2500.5 shows 2501). Colour uses the unrounded percent: 88 and up is
    // danger, 70 and up warning, so 69.9 stays cyan though it reads "70%".
    struct Case {
        const char* name;
        FanReading fan;
        const char* limits;
        const char* speed;
        const char* percent;
        double progress;
        QColor color;
    } cases[] = {
        {"typical fan", fan(3412.6, 1200, 6000, 3400), "Min 1200 • Target 3400 • Max 6000 RPM", "3413 RPM", "46%",
         (3412.6 - 1200) / 4800 * 100, kCyan},
        {"narrow range uses current / max", fan(2000, 3999.5, 4000, 0), "Min 3999 • Target 0 • Max 4000 RPM",
         "2000 RPM", "50%", 50, kCyan},
        {"narrow range without a maximum", fan(2000, 0, 0), "Min 0 • Target 0 • Max 0 RPM", "2000 RPM", "0%", 0, kCyan},
        {"below its minimum", fan(900, 1200, 6000), "Min 1200 • Target 0 • Max 6000 RPM", "900 RPM", "0%", 0, kCyan},
        {"above its maximum", fan(6400, 1200, 6000), "Min 1200 • Target 0 • Max 6000 RPM", "6400 RPM", "100%", 100,
         VexoGlassTokens::danger()},
        {"halves away from zero, minimum cut", fan(2500.5, 1199.9, 6000), "Min 1199 • Target 0 • Max 6000 RPM",
         "2501 RPM", "27%", (2500.5 - 1199.9) / (6000 - 1199.9) * 100, kCyan},
        {"exactly 88 % is danger", fan(88, 0, 100), "Min 0 • Target 0 • Max 100 RPM", "88 RPM", "88%", 88,
         VexoGlassTokens::danger()},
        {"exactly 70 % is warning", fan(70, 0, 100), "Min 0 • Target 0 • Max 100 RPM", "70 RPM", "70%", 70,
         VexoGlassTokens::warning()},
        {"69.9 % is cyan", fan(69.9, 0, 100), "Min 0 • Target 0 • Max 100 RPM", "70 RPM", "70%", 69.9, kCyan},
        {"readings that are not numbers", fan(test::kNaN, test::kNaN, std::numeric_limits<double>::infinity(), 1e30),
         "Min -- • Target -- • Max -- RPM", "-- RPM", "0%", 0, kCyan},
    };
    for (const auto& c : cases) {
        const auto row = ThermalPowerPresenter::fanRow(c.fan);
        EXPECT_EQ(row.limits, c.limits) << c.name;
        EXPECT_EQ(row.speed, c.speed) << c.name;
        EXPECT_EQ(row.percentText, c.percent) << c.name;
        EXPECT_NEAR(row.percent, c.progress, 1e-9) << c.name;
        EXPECT_EQ(row.color, c.color) << c.name;
    }
}

// The count reads "N SMC" from the fan count, and the empty text appears only when there are none.
TEST(ThermalPowerPresenter, FansCardCountsAndEmptyState) {
    ThermalSnapshot thermal;
    auto card = ThermalPowerPresenter::fansCard(thermal, VexoLanguage::en);
    EXPECT_EQ(card.count, "0 SMC");
    EXPECT_TRUE(card.rows.empty());
    EXPECT_EQ(card.emptyText, "No active fans reported (fanless Mac or passive mode)");
    thermal.fans = {fan(2000, 1200, 6000), fan(2100, 1200, 6000)};
    card = ThermalPowerPresenter::fansCard(thermal, VexoLanguage::tr);
    EXPECT_EQ(card.title, "Aktif Soğutma Fanları");
    EXPECT_EQ(card.count, "2 SMC");
    EXPECT_EQ(card.rows.size(), 2u);
}

// Only average, peak and SSD are set, yet five tiles return; the unset tile at index 2 shows "--"
// in the secondary colour. A peak of 88 °C is danger. In Fahrenheit 61.3 × 9/5 + 32 = 142.34 shows
// as "142.3°F". "CPU Avg" and "SSD / NAND" stay English under Turkish, while "Battery" is
// translated.
TEST(ThermalPowerPresenter, SummaryTiles) {
    ThermalSnapshot thermal;
    thermal.cpuAverageCelsius = 61.3;
    thermal.cpuPeakCelsius = 88;
    thermal.ssdCelsius = 41.2;
    auto tiles = ThermalPowerPresenter::summaryTiles(thermal, TemperatureUnit::celsius, VexoLanguage::en);
    ASSERT_EQ(tiles.size(), 5u);
    EXPECT_EQ(tiles[0].title, "CPU Avg");
    EXPECT_EQ(tiles[0].value, "61.3°C");
    EXPECT_EQ(tiles[0].color, kCyan);
    EXPECT_EQ(tiles[1].color, VexoGlassTokens::danger());
    EXPECT_EQ(tiles[2].value, "--");
    EXPECT_EQ(tiles[2].color, VexoGlassTokens::textSecondary());
    EXPECT_EQ(tiles[4].title, "Battery");
    tiles = ThermalPowerPresenter::summaryTiles(thermal, TemperatureUnit::fahrenheit, VexoLanguage::tr);
    EXPECT_EQ(tiles[0].value, "142.3°F");
    EXPECT_EQ(tiles[0].title, "CPU Avg");
    EXPECT_EQ(tiles[3].title, "SSD / NAND");
    EXPECT_EQ(tiles[4].title, "Batarya");
}

TEST(ThermalPowerPresenter, PowerTiles) {
    // The rated tile prefers the adapter's watt rating even when unplugged; without one it shows
    // "AC" when plugged in, in both languages, and the localized on-battery text otherwise.
    struct Case {
        const char* name;
        std::optional<std::int64_t> adapterWatts;
        bool pluggedIn;
        VexoLanguage language;
        const char* rated;
    } cases[] = {
        {"rated adapter", 96, false, VexoLanguage::en, "96 W"},
        {"plugged in without rating", std::nullopt, true, VexoLanguage::en, "AC"},
        {"plugged in, Turkish", std::nullopt, true, VexoLanguage::tr, "AC"},
        {"on battery", std::nullopt, false, VexoLanguage::en, "On Battery"},
        {"on battery, Turkish", std::nullopt, false, VexoLanguage::tr, "Pilde"},
    };
    PowerSnapshot power;
    power.systemTotalWatts = 12.34;
    power.socPackageWatts = 6.25;
    // Power prints to one decimal, 12.34 as "12.3 W". The unset tile at index 1 shows "--". A
    // default battery has no battery flag, so no battery tiles are built.
    for (const auto& c : cases) {
        BatterySnapshot battery;
        battery.adapterWatts = c.adapterWatts;
        battery.isPluggedIn = c.pluggedIn;
        const auto card = ThermalPowerPresenter::powerCard(power, battery, c.language);
        ASSERT_EQ(card.power.size(), 4u) << c.name;
        EXPECT_EQ(card.power[0].value, "12.3 W") << c.name;
        EXPECT_EQ(card.power[1].value, "--") << c.name;
        EXPECT_EQ(card.power[2].value, "6.2 W") << c.name;  // printf rounds the binary value
        EXPECT_EQ(card.power[3].value, c.rated) << c.name;
        EXPECT_TRUE(card.battery.empty()) << c.name;
    }
}

TEST(ThermalPowerPresenter, BatteryTiles) {
    BatterySnapshot battery;
    battery.hasBattery = true;
    battery.healthPercent = 87.4;
    battery.cycleCount = 212;
    battery.maxCapacityMah = 4382;
    battery.designCapacityMah = 5103;
    battery.voltageVolts = 12.345;
    battery.amperageMilliAmps = -1523;
    battery.adapterName = "USB-C PD 96W";
    // Charge 20% is danger and 21% success, so the danger band includes 20. The other tiles show
    // health to one decimal, capacity as "max / design mAh", voltage to two decimals and amperage
    // with its sign.
    for (const auto& [charge, text, color] :
         {std::tuple{20, "20%", VexoGlassTokens::danger()}, std::tuple{21, "21%", VexoGlassTokens::success()}}) {
        battery.chargePercent = charge;
        const auto card = ThermalPowerPresenter::powerCard({}, battery, VexoLanguage::en);
        ASSERT_EQ(card.battery.size(), 6u);
        EXPECT_EQ(card.battery[0].value, text);
        EXPECT_EQ(card.battery[0].color, color);
        EXPECT_EQ(card.battery[1].value, "87.4%");
        EXPECT_EQ(card.battery[2].value, "212");
        EXPECT_EQ(card.battery[3].value, "4382 / 5103 mAh");
        EXPECT_EQ(card.battery[4].value, "12.35 V");
        EXPECT_EQ(card.battery[5].value, "-1523 mA");
        EXPECT_EQ(card.adapterName, "USB-C PD 96W");
    }
}

}  // namespace
}  // namespace vexo
