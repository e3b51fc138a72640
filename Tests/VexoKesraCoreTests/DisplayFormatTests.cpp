/*
 * Checks the text and conversion rules of the temperature, memory, metric and trigger
 * vocabularies. It covers which way values round, how negative zero and negative decimal counts
 * print, and that output does not depend on the process locale. It also covers how non-finite
 * values print, and the exact order and spelling of the raw enum values that JSON decoding relies
 * on.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "VexoKesraCore/Models/AutomationTriggerKind.hpp"
#include "VexoKesraCore/Models/KesraMetricKind.hpp"
#include "VexoKesraCore/Models/MemoryDisplayFormat.hpp"
#include "VexoKesraCore/Models/TemperatureUnit.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

// Celsius is passed through unchanged, so EXPECT_EQ is used rather than a tolerance. Fahrenheit
// follows c × 9/5 + 32, which gives 212 at 100 and meets Celsius at -40.
TEST(TemperatureUnit, ConvertsOnlyForFahrenheit) {
    EXPECT_DOUBLE_EQ(convert(TemperatureUnit::fahrenheit, 100), 212);
    EXPECT_DOUBLE_EQ(convert(TemperatureUnit::fahrenheit, -40), -40);
    for (double c : {-273.15, 0.0, 36.6, 1e9}) EXPECT_EQ(convert(TemperatureUnit::celsius, c), c);
}

// Each case gives a unit, an input in Celsius, a requested decimal count and the expected text.
// The failure message streams the input and the count so a failing row can be identified.
TEST(TemperatureUnit, FormatsTheDocumentedExamples) {
    struct Case {
        TemperatureUnit unit;
        double celsius;
        std::int64_t decimals;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {TemperatureUnit::celsius, 71.5, 0, "72°C"},       // half away from zero
        {TemperatureUnit::celsius, -0.4, 0, "0°C"},        // negative zero prints as 0
        {TemperatureUnit::celsius, -2.5, 0, "-3°C"},       // half away from zero below 0 too
        {TemperatureUnit::fahrenheit, 22.5, 1, "72.5°F"},  // 72.5 exactly
        {TemperatureUnit::celsius, 71.6, 1, "71.6°C"},    {TemperatureUnit::celsius, 71.55, 2, "71.55°C"},
        {TemperatureUnit::celsius, 71.5, -3, "72°C"},  // a negative count counts as 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.unit, c.celsius, c.decimals), c.expected) << c.celsius << " decimals " << c.decimals;
    }
    // The compact form drops the unit letter and rounds to whole degrees, so the 97.88 °F from
    // 36.6 °C becomes 98.
    EXPECT_EQ(formatCompact(TemperatureUnit::fahrenheit, 36.6), "98°");  // 97.88
    EXPECT_EQ(formatCompact(TemperatureUnit::celsius, 71.5), "72°");
    EXPECT_EQ(formatCompact(TemperatureUnit::celsius, -0.4), "0°");
}

// Switches LC_NUMERIC to a decimal-comma locale, checks that the output still uses a point, and
// then restores the saved locale before checking non-finite input.
TEST(TemperatureUnit, TextIgnoresTheProcessLocaleAndSurvivesNonFiniteInput) {
    // A decimal-comma locale must not leak into the texts.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale can return null, so the saved name falls back to "C" to make the restore below
    // always possible.
    const std::string saved = previous != nullptr ? previous : "C";
    // The locale checks run only if one of the two locales is installed; otherwise this part
    // passes without exercising anything. Short-circuit evaluation tries the second locale only
    // when the first is missing.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr || std::setlocale(LC_NUMERIC, "tr_TR.UTF-8") != nullptr) {
        EXPECT_EQ(format(TemperatureUnit::celsius, 71.6, 1), "71.6°C");
        EXPECT_EQ(formatCompact(MemoryDisplayFormat::usedGB, 18'400'000'000, 0), "18.4G");
    }
    // The locale is restored before the remaining checks so that later tests in the same process
    // see the original locale.
    std::setlocale(LC_NUMERIC, saved.c_str());

    const double inf = std::numeric_limits<double>::infinity();
    // NaN and infinities print as nan and inf with the usual suffixes. The expected text for 1e19,
    // a value above the largest int64, shows all twenty digits.
    EXPECT_EQ(formatCompact(TemperatureUnit::celsius, std::nan("")), "nan°");
    EXPECT_EQ(format(TemperatureUnit::celsius, -inf, 0), "-inf°C");
    EXPECT_EQ(formatCompact(TemperatureUnit::celsius, 1e19), "10000000000000000000°");
}

// Percent rounds half away from zero (62.5 gives 63). usedGB divides bytes by 10^9, with one
// decimal below 100 and none from 100 up. Negative byte counts show as zero. The "both" form joins
// whole gigabytes (18.4 gives 18) and whole percent with a middle dot.
TEST(MemoryDisplayFormat, CompactTextsOfEveryForm) {
    struct Case {
        MemoryDisplayFormat format;
        std::int64_t bytes;
        double percent;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {MemoryDisplayFormat::percent, 0, 62.5, "63%"},
        {MemoryDisplayFormat::percent, 18'400'000'000, 62.4, "62%"},
        {MemoryDisplayFormat::usedGB, 18'400'000'000, 0, "18.4G"},
        {MemoryDisplayFormat::usedGB, 128'000'000'000, 0, "128G"},
        {MemoryDisplayFormat::usedGB, 99'960'000'000, 0, "100.0G"},  // tested against 100 before printing
        {MemoryDisplayFormat::usedGB, 100'000'000'000, 0, "100G"},
        {MemoryDisplayFormat::usedGB, -5, 0, "0.0G"},
        {MemoryDisplayFormat::both, 18'400'000'000, 62.5, "18G\u00B763%"},
        {MemoryDisplayFormat::both, -1, 0.4, "0G\u00B70%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatCompact(c.format, c.bytes, c.percent), c.expected) << rawValue(c.format) << " " << c.bytes;
    }
    // A NaN percent prints as nan rather than being rounded to a number.
    EXPECT_EQ(formatCompact(MemoryDisplayFormat::percent, 0, std::nan("")), "nan%");
}

// Raw values are exact and case-sensitive: decoding "Temperature" throws, and "lowbattery" maps to
// nothing. The vector comparisons also fix the declaration order that allCases yields.
TEST(MetricAndTriggerVocabularies, OrderAndCaseSensitiveRawValues) {
    std::vector<std::string> metrics;
    for (auto m : allCases<KesraMetricKind>()) metrics.emplace_back(rawValue(m));
    EXPECT_EQ(metrics, (std::vector<std::string>{"cpu", "clock", "memory", "virtualMemory", "temperature", "gpu", "fan",
                                                 "power", "network", "disk", "battery"}));
    EXPECT_EQ(fromJSON<KesraMetricKind>(Json("temperature")), KesraMetricKind::temperature);
    EXPECT_THROW(fromJSON<KesraMetricKind>(Json("Temperature")), JSONDecodingError);

    std::vector<std::string> triggers;
    for (auto t : allCases<AutomationTriggerKind>()) triggers.emplace_back(rawValue(t));
    EXPECT_EQ(triggers, (std::vector<std::string>{"highCPUTemperature", "highCPUUsage", "highMemoryUsage", "lowBattery",
                                                  "thermalThrottling", "sleepBlockerOnBattery"}));
    EXPECT_FALSE(enumFromRaw<AutomationTriggerKind>("lowbattery").has_value());
    // Only the two state-like triggers lack a numeric threshold. For those two the default
    // threshold is 1 and the unit label is empty.
    for (auto t : allCases<AutomationTriggerKind>()) {
        const bool numeric =
            t != AutomationTriggerKind::thermalThrottling && t != AutomationTriggerKind::sleepBlockerOnBattery;
        EXPECT_EQ(usesNumericThreshold(t), numeric) << rawValue(t);
        if (!numeric) {
            EXPECT_EQ(defaultThreshold(t), 1);
            EXPECT_EQ(unitLabel(t), "");
        }
    }
}

}  // namespace
}  // namespace vexo
