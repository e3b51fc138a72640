/*
 * Tests of how the sensor explorer presents thermal readings, all through static calls on
 * SensorExplorerPresenter with fixed inputs. `filtered` narrows a list by category and search text
 * and orders it; `present` builds the title, the category pills and one tile per reading from the
 * same inputs plus pins, min/max statistics, unit, palette and language; `barProgress` maps a
 * temperature to a bar fraction. Readings are matched to pins and statistics by their id, which
 * the `reading` helper builds.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Hardware/SensorExplorerPresenter.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

// The id is the source's prefix plus the key, "smc:Tc0a" or "hid:acpitz", and it is the form that
// pinned sets and statistics maps must use.
ThermalSensorReading reading(const char* key, const char* name, ThermalSensorCategory category, double celsius,
                             ThermalSensorSource source = ThermalSensorSource::smc) {
    ThermalSensorReading r;
    r.key = key;
    r.id = std::string(source == ThermalSensorSource::smc ? "smc:" : "hid:") + key;
    r.displayName = name;
    r.category = category;
    r.source = source;
    r.celsius = celsius;
    return r;
}

// Shared by the cases below. TG0D and TG0P are both 55 °C, so their order in this list is the tie
// order the expected results depend on.
const std::vector<ThermalSensorReading>& sensors() {
    static const std::vector<ThermalSensorReading> list{
        reading("Tc0a", "Performance Core 1", ThermalSensorCategory::cpu, 61),
        reading("Tp01", "Efficiency cpu cluster", ThermalSensorCategory::cpu, 48),
        reading("TG0D", "GPU Die", ThermalSensorCategory::gpu, 55),
        reading("TG0P", "GPU Proximity", ThermalSensorCategory::gpu, 55),
        reading("Tg0x", "gpu cpu bridge", ThermalSensorCategory::gpu, 44),
        reading("acpitz", "acpitz", ThermalSensorCategory::chassis, test::kNaN, ThermalSensorSource::hid),
        reading("TB0T", "Battery Main", ThermalSensorCategory::battery, 31),
    };
    return list;
}

std::vector<std::string> keys(const std::vector<ThermalSensorReading>& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r.key);
    return out;
}

// Blanks, tabs and a no-break space leave the list whole. A line break counts as search text and
// matches nothing. Matching is case-insensitive on key or display name, and a leading space stays
// part of the text, so " cpu" finds "Efficiency cpu cluster" but not a key starting with "cpu".
TEST(SensorExplorerPresenter, FilterSortAndSearch) {
    using Keys = std::vector<std::string>;
    const std::optional<ThermalSensorCategory> all;
    struct Case {
        const char* name;
        std::optional<ThermalSensorCategory> category;
        std::string query;
        std::set<std::string> pinned;
        Keys expected;
    } cases[] = {
        // Hotter first; equal temperatures keep the sample's order; NaN last.
        {"everything", all, "", {}, {"Tc0a", "TG0D", "TG0P", "Tp01", "Tg0x", "TB0T", "acpitz"}},
        {"blanks only filter nothing", all, " \t\u00a0 ", {}, {"Tc0a", "TG0D", "TG0P", "Tp01", "Tg0x", "TB0T", "acpitz"}},
        {"a line break is a search", all, "\n", {}, {}},
        {"key match, any case", all, "tc0", {}, {"Tc0a"}},
        {"name match", all, "die", {}, {"TG0D"}},
        {"leading space is kept", all, " cpu", {}, {"Tp01", "Tg0x"}},
        {"category and search", ThermalSensorCategory::gpu, "CPU", {}, {"Tg0x"}},
        {"category alone", ThermalSensorCategory::gpu, "", {}, {"TG0D", "TG0P", "Tg0x"}},
        {"empty category", ThermalSensorCategory::soc, "", {}, {}},
        {"pinned first, even cooler", all, "", {"smc:TB0T", "smc:Tp01"},
         {"Tp01", "TB0T", "Tc0a", "TG0D", "TG0P", "Tg0x", "acpitz"}},
        {"pinned NaN is last of the pinned", all, "", {"hid:acpitz", "smc:TB0T"},
         {"TB0T", "acpitz", "Tc0a", "TG0D", "TG0P", "Tp01", "Tg0x"}},
        {"no match", all, "zzz", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys(SensorExplorerPresenter::filtered(sensors(), c.category, c.query, c.pinned)), c.expected)
            << c.name;
    }
}

// With i % 3 == 0 turned into NaN, 22 of the 64 readings have no number. This checks that the
// finite ones come first, never rising, and that the NaNs follow in the list's order, read back
// from the number after "T" in each key.
TEST(SensorExplorerPresenter, SortingManyNaNsStaysDeterministic) {
    std::vector<ThermalSensorReading> list;
    for (int i = 0; i < 64; ++i) {
        const std::string key = "T" + std::to_string(i);
        list.push_back(reading(key.c_str(), key.c_str(), ThermalSensorCategory::other, i % 3 == 0 ? test::kNaN : i));
    }
    const auto sorted = SensorExplorerPresenter::filtered(list, std::nullopt, "", {});
    ASSERT_EQ(sorted.size(), list.size());
    bool seenNaN = false;
    // Starting at infinity lets the first finite reading pass the "not rising" check.
    double last = std::numeric_limits<double>::infinity();
    int lastNaNIndex = -1;
    for (const auto& r : sorted) {
        if (std::isnan(r.celsius)) {
            seenNaN = true;
            const int index = std::stoi(r.key.substr(1));
            EXPECT_GT(index, lastNaNIndex);  // in the sample's order
            lastNaNIndex = index;
            continue;
        }
        EXPECT_FALSE(seenNaN) << "a number after a NaN";
        EXPECT_LE(r.celsius, last);
        last = r.celsius;
    }
}

// 57 readings: the first 12 are named "match", the first 40 are CPU and the other 17 are storage.
// That gives "12/57", and pills only for All, CPU and storage. Under GPU nothing matches (0/57),
// and All is no longer selected.
TEST(SensorExplorerPresenter, TitleAndPills) {
    std::vector<ThermalSensorReading> many;
    for (int i = 0; i < 57; ++i) {
        many.push_back(reading(("K" + std::to_string(i)).c_str(), i < 12 ? "match" : "other",
                               i < 40 ? ThermalSensorCategory::cpu : ThermalSensorCategory::storage, 50));
    }
    const std::map<std::string, SensorMinMaxStats> stats;
    const std::set<std::string> pinned;
    const std::optional<ThermalSensorCategory> none;
    const std::string query = "match";
    auto m = SensorExplorerPresenter::present(
        {many, none, query, pinned, stats, TemperatureUnit::celsius, VexoProductPalette{}, VexoLanguage::en});
    EXPECT_EQ(m.title, "Live Hardware Thermal Sensors (12/57)");
    ASSERT_EQ(m.pills.size(), 3u);  // All, CPU Cores, SSD / NAND: categories without readings have none
    EXPECT_EQ(m.pills[0].title, "All (57)");
    EXPECT_TRUE(m.pills[0].isSelected);
    EXPECT_EQ(m.pills[1].title, "CPU Cores (40)");
    EXPECT_EQ(m.pills[2].title, "SSD / NAND (17)");

    const std::optional<ThermalSensorCategory> gpu = ThermalSensorCategory::gpu;
    m = SensorExplorerPresenter::present(
        {many, gpu, query, pinned, stats, TemperatureUnit::celsius, VexoProductPalette{}, VexoLanguage::tr});
    EXPECT_EQ(m.title, "Canlı Donanım Sıcaklık Sensörleri (0/57)");
    EXPECT_EQ(m.pills[0].title, "Tümü (57)");
    EXPECT_FALSE(m.pills[0].isSelected);
    EXPECT_EQ(m.pills[1].title, "CPU Çekirdekleri (40)");
    EXPECT_EQ(m.placeholder, "Sensör veya SMC kodu ara…");
}

// The cases fit (celsius − 20) / 85 held between 0.04 and 1. 62.5 gives 42.5/85 = 0.5, and 23
// gives about 0.035, raised to 0.04. 130 is held at 1, and NaN gets the floor.
TEST(SensorExplorerPresenter, BarProgress) {
    struct Case {
        double celsius, progress;
    } cases[] = {{20, 0.04}, {-5, 0.04}, {23, 0.04}, {62.5, 0.5}, {105, 1}, {130, 1}, {test::kNaN, 0.04}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(SensorExplorerPresenter::barProgress(c.celsius), c.progress) << c.celsius;
}

// At 68 °C the bar is 48/85. Statistics show whole degrees (41.2 → 41, 78.6 → 79), and a NaN
// minimum shows as "--".
TEST(SensorExplorerPresenter, Tiles) {
    const std::vector<ThermalSensorReading> list{
        reading("TC0P", "CPU Proximity", ThermalSensorCategory::cpu, 68),
        reading("acpitz", "acpitz", ThermalSensorCategory::chassis, test::kNaN, ThermalSensorSource::hid)};
    const std::map<std::string, SensorMinMaxStats> stats{{"smc:TC0P", {41.2, 78.6}}, {"hid:acpitz", {test::kNaN, 50}}};
    const std::set<std::string> pinned{"smc:TC0P"};
    const std::optional<ThermalSensorCategory> none;
    const std::string query;
    auto m = SensorExplorerPresenter::present(
        {list, none, query, pinned, stats, TemperatureUnit::celsius, VexoProductPalette{}, VexoLanguage::en});
    ASSERT_EQ(m.tiles.size(), 2u);
    EXPECT_EQ(m.tiles[0].value, "68.0°C");
    EXPECT_EQ(m.tiles[0].stats, "↓41° ↑79°");
    EXPECT_EQ(m.tiles[0].source, "SMC");
    EXPECT_TRUE(m.tiles[0].isPinned);
    EXPECT_EQ(m.tiles[0].color, KesraColorSemantics::forTemperature(68));
    EXPECT_DOUBLE_EQ(m.tiles[0].progress, 48.0 / 85);
    EXPECT_EQ(m.tiles[1].source, "HID");
    EXPECT_EQ(m.tiles[1].value, "--");
    EXPECT_EQ(m.tiles[1].stats, "↓--° ↑50°");
    EXPECT_EQ(m.accent, VexoProductPaletteColors::accentColor(VexoProductPalette{}));

    // No pins and no statistics: 68 °C becomes 68 × 1.8 + 32 = 154.4 °F, and the tile has no
    // statistics line at all.
    m = SensorExplorerPresenter::present(
        {list, none, query, {}, {}, TemperatureUnit::fahrenheit, VexoProductPalette{}, VexoLanguage::en});
    EXPECT_EQ(m.tiles[0].value, "154.4°F");
    EXPECT_FALSE(m.tiles[0].stats);  // no statistics yet
    EXPECT_FALSE(m.tiles[0].isPinned);
}

}  // namespace
}  // namespace vexo
