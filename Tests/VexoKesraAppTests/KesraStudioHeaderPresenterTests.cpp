/*
 * Checks the Studio header's figures and status texts. stats turns a snapshot into one Stat per
 * figure, each with a label, a text and a colour. The table in the first test pins how values are
 * rounded and clamped, which colour each figure takes, and when the clock figure is left out. A
 * Fahrenheit check then shows that the temperature text changes unit while the colour thresholds
 * stay in Celsius. The second test covers the resume and VexoHalt button texts in English and
 * Turkish, including when haltText gives no text at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VexoKesraApp/Studio/KesraStudioHeaderPresenter.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

/// A sample with the figures the capsule reads and nothing else.
SystemKesraSnapshot sample(double cpu, std::optional<double> pCore, std::optional<double> eCore, double usedPercent,
                           MemoryPressureLevel pressure, std::optional<double> celsius, double gpu) {
    // Starts from the placeholder, so every field not set below keeps its placeholder value.
    SystemKesraSnapshot s = SystemKesraSnapshot::placeholder();
    s.cpu.userPercent = cpu;
    // System and nice time are zeroed so userPercent is the only CPU time the snapshot carries.
    s.cpu.systemPercent = 0;
    s.cpu.nicePercent = 0;
    s.silicon.pCoreMHz = pCore;
    s.silicon.eCoreMHz = eCore;
    // A total of 1000 bytes makes usedPercent times 10 the used bytes: 41.5 gives 415 of 1000,
    // which is 41.5%, written "42%".
    s.memory.totalBytes = 1000;
    s.memory.usedBytes = static_cast<std::int64_t>(usedPercent * 10);
    s.memory.pressureLevel = pressure;
    // Thermal is reset so that only the CPU average set next is present.
    s.thermal = ThermalSnapshot{};
    s.thermal.cpuAverageCelsius = celsius;
    s.gpu.deviceUtilizationPercent = gpu;
    return s;
}

// Across the cases, RAM takes its colour from the pressure level: normal is success, warning is
// warning and critical is danger. GPU is always cyan. A missing temperature reads "--" in
// textSecondary.
TEST(KesraStudioHeaderPresenter, StatsCapsuleFiguresAndColours) {
    KesraAppConfiguration config = KesraAppConfiguration::makeDefault();
    // The accent follows the configured HUD palette; a CPU figure below the warning band and the
    // CLK figure use it.
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    const QColor cyan = VexoGlassTokens::accentCyan();
    struct Case {
        const char* name;
        SystemKesraSnapshot snapshot;
        std::vector<KesraStudioHeaderPresenter::Stat> expected;
    };
    const auto normal = MemoryPressureLevel::normal;
    // 87.6 is written "88%" but coloured warning, while a reading of 88 is danger, so the colour
    // comes from the unrounded value. The clock uses the P-core figure and falls back to the
    // E-core one: 3228 MHz reads "3.2G" and 2064 MHz reads "2.1G". With neither figure there is no
    // CLK entry at all, so the list has four entries.
    const Case cases[] = {
        {"quiet machine with a P-core clock", sample(12.4, 3228, 2064, 41.5, normal, 48.6, 3),
         {{"CPU", "12%", accent}, {"CLK", "3.2G", accent}, {"RAM", "42%", VexoGlassTokens::success()},
          {"TMP", "49°C", VexoGlassTokens::success()}, {"GPU", "3%", cyan}}},
        {"69.9 is written 70% and stays in the accent", sample(69.9, std::nullopt, 2064, 10, normal, 60, 0.4),
         {{"CPU", "70%", accent}, {"CLK", "2.1G", accent}, {"RAM", "10%", VexoGlassTokens::success()},
          {"TMP", "60°C", cyan}, {"GPU", "0%", cyan}}},
        {"87.6 is written 88% in the warning colour; no clock at all", sample(87.6, std::nullopt, std::nullopt, 0,
                                                                                MemoryPressureLevel::warning, 72, 99.5),
         {{"CPU", "88%", VexoGlassTokens::warning()}, {"RAM", "0%", VexoGlassTokens::warning()},
          {"TMP", "72°C", VexoGlassTokens::warning()}, {"GPU", "100%", cyan}}},
        {"88 is danger; 130 is written 100%", sample(130, std::nullopt, std::nullopt, 100, MemoryPressureLevel::critical,
                                                     std::nullopt, 50),
         {{"CPU", "100%", VexoGlassTokens::danger()}, {"RAM", "100%", VexoGlassTokens::danger()},
          {"TMP", "--", VexoGlassTokens::textSecondary()}, {"GPU", "50%", cyan}}},
        {"a GPU figure that is not a number", sample(88, std::nullopt, std::nullopt, 20, normal, 90, std::nan("")),
         {{"CPU", "88%", VexoGlassTokens::danger()}, {"RAM", "20%", VexoGlassTokens::success()},
          {"TMP", "90°C", VexoGlassTokens::danger()}, {"GPU", "--", cyan}}},
    };
    // Each case's name is streamed in so a failure says which row broke.
    for (const Case& c : cases) EXPECT_EQ(KesraStudioHeaderPresenter::stats(c.snapshot, config), c.expected) << c.name;

    // Fahrenheit text, Celsius colour thresholds; no memory at all reads 0%.
    config.temperatureUnit = TemperatureUnit::fahrenheit;
    // Without clocks the stats run CPU, RAM, TMP, GPU, so index 1 is RAM and index 2 is TMP.
    SystemKesraSnapshot hot = sample(5, std::nullopt, std::nullopt, 0, normal, 88, 0);
    // A total of zero bytes must still read "0%" in the normal-pressure colour.
    hot.memory.totalBytes = 0;
    const auto stats = KesraStudioHeaderPresenter::stats(hot, config);
    EXPECT_EQ(stats[1], (KesraStudioHeaderPresenter::Stat{"RAM", "0%", VexoGlassTokens::success()}));
    // 88 °C is 88 × 9/5 + 32 = 190.4 °F, written "190°F", and it keeps the danger colour that 88
    // °C earns.
    EXPECT_EQ(stats[2], (KesraStudioHeaderPresenter::Stat{"TMP", "190°F", VexoGlassTokens::danger()}));
}

// haltText gives no text both when there is no status and when the problematic count is zero.
TEST(KesraStudioHeaderPresenter, StatusButtonTexts) {
    EXPECT_EQ(KesraStudioHeaderPresenter::resumeText(3, VexoLanguage::en), "Resume 3 Frozen");
    EXPECT_EQ(KesraStudioHeaderPresenter::resumeText(3, VexoLanguage::tr), "3 Dondurulmuşu Devam Ettir");
    EXPECT_EQ(KesraStudioHeaderPresenter::haltText(std::nullopt, VexoLanguage::en), std::nullopt);
    VexoHaltLiveStatus halt;
    halt.problematicCount = 0;
    EXPECT_EQ(KesraStudioHeaderPresenter::haltText(halt, VexoLanguage::en), std::nullopt);
    halt.problematicCount = 2;
    EXPECT_EQ(KesraStudioHeaderPresenter::haltText(halt, VexoLanguage::en), "VexoHalt: 2 Frozen");
    EXPECT_EQ(KesraStudioHeaderPresenter::haltText(halt, VexoLanguage::tr), "VexoHalt: 2 Donmuş");
}

}  // namespace
}  // namespace vexo
