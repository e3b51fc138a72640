/*
 * Tests FanControlPresenter, which turns a configuration, a thermal snapshot, an applying flag, an
 * optional message and a language into a view Model. The Model holds the mode buttons, enabled and
 * editor state, curve rows, a live target line and an accent colour. The tests also cover its
 * static helpers, which place curve points on a canvas, build the drawn polyline and snap slider
 * values to steps. The helpers configWith, withFan and present fill in defaults so each test
 * varies one input. Several cases pin edge handling: NaN and out-of-range values clamp,
 * temperatures are cut and percents are rounded.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Hardware/FanControlPresenter.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKesraCoreTests/NonFiniteNumbers.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

// The default configuration with only the fan mode changed.
KesraAppConfiguration configWith(FanControlMode mode) {
    KesraAppConfiguration config = KesraAppConfiguration::makeDefault();
    config.fanControl.mode = mode;
    return config;
}

// One fan with a 6000 maxRPM gives a snapshot that has fans; cpu may be nullopt to test a missing
// headline temperature.
ThermalSnapshot withFan(std::optional<double> cpu) {
    ThermalSnapshot thermal;
    thermal.cpuAverageCelsius = cpu;
    FanReading fan;
    fan.maxRPM = 6000;
    thermal.fans = {fan};
    return thermal;
}

// The fields go into the presenter's input in this order: config, thermal, applying, message,
// language.
FanControlPresenter::Model present(const KesraAppConfiguration& config, const ThermalSnapshot& thermal,
                                   bool applying = false, VexoLanguage language = VexoLanguage::en,
                                   std::optional<std::string> message = std::nullopt) {
    return FanControlPresenter::present({config, thermal, applying, message, language});
}

// Controls are enabled only when idle and fans exist, and the editor follows the custom-curve mode
// regardless of fans. Among these cases, only the automatic idle one has restore active.
TEST(FanControlPresenter, ModeButtonsAndDisabling) {
    struct Case {
        const char* name;
        FanControlMode mode;
        bool applying;
        bool hasFans;
        bool enabled;
        bool editor;
        bool restoreActive;
    } cases[] = {
        {"automatic, idle", FanControlMode::auto_, false, true, true, false, true},
        {"a command is out", FanControlMode::quiet, true, true, false, false, false},
        {"no fans", FanControlMode::turbo, false, false, false, false, false},
        {"custom curve opens the editor", FanControlMode::customCurve, false, true, true, true, false},
        {"custom curve without fans keeps the editor", FanControlMode::customCurve, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        ThermalSnapshot thermal = withFan(50);
        // Clearing the single fan turns the snapshot into one with no fans.
        if (!c.hasFans) thermal.fans.clear();
        const auto m = present(configWith(c.mode), thermal, c.applying);
        EXPECT_EQ(m.controlsEnabled, c.enabled) << c.name;
        EXPECT_EQ(m.showsEditor, c.editor) << c.name;
        EXPECT_EQ(m.isRestoreActive, c.restoreActive) << c.name;
        // There are always six buttons, and exactly the button for the current mode is selected.
        ASSERT_EQ(m.modes.size(), 6u) << c.name;
        for (const auto& button : m.modes) EXPECT_EQ(button.isSelected, button.mode == c.mode) << c.name;
    }
}

TEST(FanControlPresenter, LabelsFollowTurkishOrEnglish) {
    const auto en = present(configWith(FanControlMode::auto_), withFan(50), false, VexoLanguage::en);
    const auto tr = present(configWith(FanControlMode::auto_), withFan(50), false, VexoLanguage::tr);
    // German has no labels of its own here and falls back to the English ones.
    const auto de = present(configWith(FanControlMode::auto_), withFan(50), false, VexoLanguage::de);
    const std::vector<std::string> english{"macOS Auto",       "Quiet (35%)",      "Balanced (55%)",
                                           "Turbo Cool (85%)", "Max Blast (100%)", "Custom Temp Curve"};
    const std::vector<std::string> turkish{"macOS Otomatik",      "Sessiz (%35)",    "Dengeli (%55)",
                                           "Turbo Soğutma (%85)", "Maksimum (%100)", "Özel Sıcaklık Eğrisi"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(en.modes[i].label, english[i]);
        EXPECT_EQ(tr.modes[i].label, turkish[i]);
        EXPECT_EQ(de.modes[i].label, english[i]);  // not through the language packs
    }
    EXPECT_EQ(tr.restoreAuto, "Otomatiğe Dön");
    EXPECT_EQ(tr.applyLabel, "Eğri Hedefini Şimdi Uygula");
}

TEST(FanControlPresenter, LiveLine) {
    // The default curve: 45 → 25, 65 → 50, 80 → 80, 92 → 100.
    KesraAppConfiguration config = configWith(FanControlMode::customCurve);
    KesraAppConfiguration fahrenheit = config;
    fahrenheit.temperatureUnit = TemperatureUnit::fahrenheit;
    KesraAppConfiguration halfway = config;
    // Two points at 47.5 make the curve flat, so 60 °C gives exactly 47.5, which tests that a half
    // percent rounds up to 48.
    halfway.fanControl.curvePoints = {FanCurvePoint::make(UUID::random(), 40, 47.5), FanCurvePoint::make(UUID::random(), 90, 47.5)};
    // On the default curve, 55 °C lies between 45 → 25 and 65 → 50, so the target is 25 + 10/20 ×
    // 25 = 37.5, shown rounded as 38%. At 65 °C the target is exactly 50, and 65 °C reads 149 °F.
    struct Case {
        const char* name;
        // A reference into the local configurations, which outlive the cases array.
        const KesraAppConfiguration& config;
        std::optional<double> cpu;
        VexoLanguage language;
        const char* line;
        double celsius;
        double target;
    } cases[] = {
        {"on the curve", config, 55, VexoLanguage::en, "Live Curve Target at 55°C → 38% Fan", 55, 37.5},
        {"47.5 reads 48", halfway, 60, VexoLanguage::en, "Live Curve Target at 60°C → 48% Fan", 60, 47.5},
        {"Turkish", config, 80, VexoLanguage::tr, "80°C için Canlı Eğri Hedefi → %80 Fan", 80, 80},
        {"Fahrenheit", fahrenheit, 65, VexoLanguage::en, "Live Curve Target at 149°F → 50% Fan", 65, 50},
        // Without a headline temperature the line reads 55 °C (Apply evaluates the curve at 60 °C).
        {"no temperature", config, std::nullopt, VexoLanguage::en, "Live Curve Target at 55°C → 38% Fan", 55, 37.5},
    };
    for (const auto& c : cases) {
        // m uses the default English language and supplies the numbers and accent, while localized
        // supplies only the text of the line.
        const auto m = present(c.config, withFan(c.cpu));
        const auto localized = present(c.config, withFan(c.cpu), false, c.language);
        EXPECT_EQ(localized.liveLine, c.line) << c.name;
        EXPECT_DOUBLE_EQ(m.liveCelsius, c.celsius) << c.name;
        EXPECT_DOUBLE_EQ(m.liveTarget, c.target) << c.name;
        // The accent follows the HUD palette of the configuration.
        EXPECT_EQ(m.accent, VexoProductPaletteColors::accentColor(c.config.hud.palette)) << c.name;
    }
}

// Rows keep the stored order rather than being sorted: 72.9 is cut to 72°C, 47.5 rounds to 48%,
// and a NaN temperature prints as "--°C".
TEST(FanControlPresenter, CurveRowsKeepTheStoredOrder) {
    KesraAppConfiguration config = configWith(FanControlMode::customCurve);
    config.fanControl.curvePoints = {FanCurvePoint::make(UUID::random(), 92, 100),
                                     FanCurvePoint::make(UUID::random(), 72.9, 47.5),
                                     FanCurvePoint::make(UUID::random(), test::kNaN, 20)};
    const auto m = present(config, withFan(50));
    ASSERT_EQ(m.rows.size(), 3u);
    EXPECT_EQ(m.rows[0].temperature, "92°C");
    EXPECT_EQ(m.rows[0].temperatureColor, KesraColorSemantics::forTemperature(92));
    EXPECT_EQ(m.rows[1].temperature, "72°C");  // cut, not rounded
    EXPECT_EQ(m.rows[1].percent, "48%");
    EXPECT_EQ(m.rows[2].temperature, "--°C");
}

// x maps 30–105 °C onto 0–w and y maps 0–100% onto h−4 down to 4. For example, 67.5 °C is
// (67.5−30)/75 = 0.5 of the width, giving 200, and 50% gives 4 + 78 × 0.5 = 43 = h/2. Values out
// of range clamp to the edges, and NaN lands on the bottom-left point.
TEST(FanControlPresenter, CanvasMapping) {
    const double w = 400, h = 86;
    struct Case {
        double celsius, percent;
        QPointF expected;
    } cases[] = {
        {30, 0, {0, h - 4}},   {105, 100, {w, 4}}, {67.5, 50, {w / 2, h / 2}},
        {10, -20, {0, h - 4}}, {140, 180, {w, 4}}, {test::kNaN, test::kNaN, {0, h - 4}},
    };
    for (const auto& c : cases) {
        const QPointF p = FanControlPresenter::canvasPoint(c.celsius, c.percent, w, h);
        EXPECT_DOUBLE_EQ(p.x(), c.expected.x()) << c.celsius << " " << c.percent;
        EXPECT_DOUBLE_EQ(p.y(), c.expected.y()) << c.celsius << " " << c.percent;
    }
}

// a and c share 80 °C, so sorting must keep their stored order, which draws a vertical segment
// from 80% down to 40%.
TEST(FanControlPresenter, CanvasPolyline) {
    const auto a = FanCurvePoint::make(UUID::random(), 80, 80), b = FanCurvePoint::make(UUID::random(), 45, 25),
               c = FanCurvePoint::make(UUID::random(), 80, 40);
    // Sorted by temperature, equal temperatures in stored order (a vertical segment).
    const auto line = FanControlPresenter::canvasPolyline({a, b, c}, 300, 86);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0], FanControlPresenter::canvasPoint(45, 25, 300, 86));
    EXPECT_EQ(line[1], FanControlPresenter::canvasPoint(80, 80, 300, 86));
    EXPECT_EQ(line[2], FanControlPresenter::canvasPoint(80, 40, 300, 86));
    // Nothing but the background for a single point or a drawing of 10 or less.
    EXPECT_TRUE(FanControlPresenter::canvasPolyline({a}, 300, 86).empty());
    EXPECT_TRUE(FanControlPresenter::canvasPolyline({}, 300, 86).empty());
    EXPECT_TRUE(FanControlPresenter::canvasPolyline({a, b}, 10, 86).empty());
    EXPECT_TRUE(FanControlPresenter::canvasPolyline({a, b}, 300, 10).empty());
}

// Values snap to steps of 5 within 15–100: 52.4 gives 50, 52.5 rounds up to 55, 3 gives 15, 140
// gives 100, and NaN falls to the 15 minimum.
TEST(FanControlPresenter, SliderSteps) {
    struct Case {
        double value, stored;
    } cases[] = {{15, 15}, {52.4, 50}, {52.5, 55}, {100, 100}, {3, 15}, {140, 100}, {test::kNaN, 15}};
    for (const auto& c : cases) EXPECT_EQ(FanControlPresenter::steppedPercent(c.value), c.stored) << c.value;
}

// The model has no message unless one is passed in, and a message passed in is shown unchanged.
TEST(FanControlPresenter, MessageShowsOnlyWhenPublished) {
    EXPECT_FALSE(present(configWith(FanControlMode::auto_), withFan(50)).message);
    const auto m = present(configWith(FanControlMode::auto_), withFan(50), false, VexoLanguage::en, "Fans restored");
    EXPECT_EQ(m.message, "Fans restored");
}

}  // namespace
}  // namespace vexo
