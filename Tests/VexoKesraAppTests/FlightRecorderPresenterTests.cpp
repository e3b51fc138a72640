/*
 * Exercises the static presenter that turns flight recordings into display-ready text, tints and
 * flags. Runs come from the helper below, which sets only an id, a label, the duration and a
 * sample count, so every optional metric starts missing and each test fills in just the ones it
 * checks. The comparison tests drive the A/B picks through both the bare lookup and the card. The
 * pick tests cover the toggle and delete rules that keep those picks consistent. The live banner,
 * the control card and the saved-run list are checked for formatting, unit conversion and colour
 * choice in English and Turkish.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Tools/FlightRecorderPresenter.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

FlightRecordingRun run(std::string label, double duration) {
    FlightRecordingRun out;
    // A fresh random id per call keeps runs distinct, so a pick can only match the run it was
    // taken from.
    out.id = UUID::random();
    out.label = std::move(label);
    out.durationSeconds = duration;
    out.sampleCount = 10;
    return out;
}

TEST(FlightRecorderPresenter, ComparisonLookup) {
    auto a = run("Debug build", 120);
    auto b = run("Release build", 95.5);
    a.peakTempCelsius = 80;
    b.peakTempCelsius = 74.5;
    a.throttledSeconds = 12;
    b.throttledSeconds = 12;
    // The list holds B before A, so the checks below show that baseline and candidate follow the
    // picks, not the list order.
    const std::vector runs{b, a};
    const UUID gone = UUID::random();
    struct Case {
        const char* name;
        FlightRecorderPresenter::Picks picks;
        bool found;
    };
    // A comparison needs both picks set, different from each other and both still present in the
    // list. Every other combination yields neither a comparison nor a card.
    const Case cases[] = {
        {"no picks", {}, false},
        {"only A", {a.id, std::nullopt}, false},
        {"only B", {std::nullopt, b.id}, false},
        {"same run twice", {a.id, a.id}, false},
        {"A no longer listed", {gone, b.id}, false},
        {"B no longer listed", {a.id, gone}, false},
        {"A and B", {a.id, b.id}, true},
    };
    for (const auto& c : cases) {
        const auto found = FlightRecorderPresenter::comparison(runs, c.picks);
        EXPECT_EQ(found.has_value(), c.found) << c.name;
        // The card is expected to exist exactly when the bare comparison does.
        EXPECT_EQ(FlightRecorderPresenter::comparisonCard(runs, c.picks, VexoLanguage::en).has_value(), c.found)
            << c.name;
    }
    const auto found = FlightRecorderPresenter::comparison(runs, {a.id, b.id});
    EXPECT_EQ(found->baseline.id, a.id);
    EXPECT_EQ(found->candidate.id, b.id);

    const auto card = FlightRecorderPresenter::comparisonCard(runs, {a.id, b.id}, VexoLanguage::en);
    EXPECT_EQ(card->heading, "Side-by-Side Comparison: Debug build vs Release build");
    EXPECT_EQ(card->clearText, "Clear Compare");
    // Power and energy are missing in both runs, so their tiles are left out.
    const std::vector<FlightRecorderPresenter::Tile> expected{
        {"Duration Delta", "-24.5 s", VexoGlassTokens::success()},
        {"Peak Temp Delta", "-5.5 °C", VexoGlassTokens::success()},
        {"Throttle Delta", "+0 s", VexoGlassTokens::textSecondary()},
    };
    // Deltas are candidate minus baseline: 95.5 - 120 = -24.5 s and 74.5 - 80 = -5.5 °C, both
    // tinted as success because they went down. Equal throttle times give +0 s in the neutral
    // grey.
    EXPECT_EQ(card->tiles, expected);
    // Swapping the picks swaps the roles, so the heading names Release first and the duration
    // delta flips to +24.5 s with the danger tint.
    const auto turkish = FlightRecorderPresenter::comparisonCard(runs, {b.id, a.id}, VexoLanguage::tr);
    EXPECT_EQ(turkish->heading, "Yan Yana Kıyaslama: Release build vs Debug build");
    EXPECT_EQ(turkish->tiles[0], (FlightRecorderPresenter::Tile{"Süre Farkı", "+24.5 s", VexoGlassTokens::danger()}));
}

TEST(FlightRecorderPresenter, DeltaTextsAndTints) {
    auto a = run("A", 60);
    auto b = run("B", 60);
    a.avgWatts = 10;
    a.totalWattHours = 0.5;
    a.peakTempCelsius = 70;
    struct Case {
        double duration;
        double throttled;
        double watts;
        double energy;
        std::vector<std::string> values;
        std::vector<QColor> tints;
    };
    const QColor grey = VexoGlassTokens::textSecondary(), good = VexoGlassTokens::success(),
                 bad = VexoGlassTokens::danger();
    // Each case sets B against A's fixed 60 s, 0 s throttled, 10 W and 0.5 Wh. The second row
    // shows the tint follows the raw delta, not the rounded text. There, -0.02 W reads -0.0 W yet
    // counts as better, and 0.4 s of extra throttling reads +0 s yet counts as worse, while -0.004
    // s stays grey. Throttle is shown in whole seconds, so 2.6 s gives +3 s.
    const Case cases[] = {
        {60, 0, 10, 0.5, {"+0.0 s", "+0.0 W", "+0.000 Wh", "+0 s"}, {grey, grey, grey, grey}},
        {59.996, 0.4, 9.98, 0.48, {"-0.0 s", "-0.0 W", "-0.020 Wh", "+0 s"}, {grey, good, good, bad}},
        {61.25, 2.6, 12.25, 0.75, {"+1.2 s", "+2.2 W", "+0.250 Wh", "+3 s"}, {bad, bad, bad, bad}},
    };
    for (const auto& c : cases) {
        b.durationSeconds = c.duration;
        b.throttledSeconds = c.throttled;
        b.avgWatts = c.watts;
        b.totalWattHours = c.energy;
        const auto card = FlightRecorderPresenter::comparisonCard({a, b}, {a.id, b.id}, VexoLanguage::en);
        ASSERT_TRUE(card);
        ASSERT_EQ(card->tiles.size(), 4u);  // no Peak Temp Delta: B has no temperature
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(card->tiles[i].value, c.values[i]) << c.duration << " tile " << i;
            EXPECT_EQ(card->tiles[i].tint, c.tints[i]) << c.duration << " tile " << i;
        }
        EXPECT_EQ(card->tiles[1].title, "Avg Power Delta");
        EXPECT_EQ(card->tiles[2].title, "Total Energy Delta");
    }
    // The neutral band lies between these probes: a change of 0.004 is grey, 0.01 either way is
    // coloured, and a drop is good while a rise is bad.
    EXPECT_EQ(FlightRecorderPresenter::deltaTint(-0.004), grey);
    EXPECT_EQ(FlightRecorderPresenter::deltaTint(-0.01), good);
    EXPECT_EQ(FlightRecorderPresenter::deltaTint(0.01), bad);
}

TEST(FlightRecorderPresenter, PickRules) {
    const UUID one = UUID::random(), two = UUID::random();
    using P = FlightRecorderPresenter::Picks;
    // Filling an empty A leaves B untouched.
    EXPECT_EQ(FlightRecorderPresenter::toggledA({}, one), (P{one, std::nullopt}));
    EXPECT_EQ(FlightRecorderPresenter::toggledA({one, two}, one), (P{std::nullopt, two}));  // A again removes it
    EXPECT_EQ(FlightRecorderPresenter::toggledA({one, two}, two), (P{two, two}));  // replaces; one run may be both
    // B follows the same rules as A: a new id fills it, and the same id again clears it.
    EXPECT_EQ(FlightRecorderPresenter::toggledB({one, std::nullopt}, two), (P{one, two}));
    EXPECT_EQ(FlightRecorderPresenter::toggledB({one, two}, two), (P{one, std::nullopt}));
    // Deleting a run clears every pick that pointed at it, both slots when it was A and B. The
    // picks stay as they were for an id that matches neither.
    EXPECT_EQ(FlightRecorderPresenter::afterDeleting({one, two}, one), (P{std::nullopt, two}));
    EXPECT_EQ(FlightRecorderPresenter::afterDeleting({one, one}, one), (P{}));
    EXPECT_EQ(FlightRecorderPresenter::afterDeleting({one, two}, UUID::random()), (P{one, two}));

    auto first = run("first", 10), second = run("second", 11);
    first.id = one;
    second.id = two;
    // Row flags come from the picks by id, so a run picked in both slots shows both marks and an
    // unpicked run shows none.
    const auto rows = FlightRecorderPresenter::savedRuns({first, second}, {two, two},
                                                         KesraAppConfiguration::makeDefault(), VexoLanguage::en)
                          .rows;
    EXPECT_FALSE(rows[0].isA || rows[0].isB);
    EXPECT_TRUE(rows[1].isA && rows[1].isB);
}

TEST(FlightRecorderPresenter, LiveBanner) {
    auto config = KesraAppConfiguration::makeDefault();
    // An idle state produces no banner at all.
    EXPECT_FALSE(FlightRecorderPresenter::banner(FlightRecordingLiveState::idle(), config, VexoLanguage::en));

    FlightRecordingLiveState live;
    live.isRecording = true;
    live.label = "Run 18:20:05";
    // With no samples yet, every metric tile shows the dash placeholder and the temperature tile
    // falls back to the neutral grey.
    auto banner = FlightRecorderPresenter::banner(live, config, VexoLanguage::en);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->heading, "RECORDING LIVE: Run 18:20:05");
    EXPECT_EQ(banner->status, "00:00 · 0 samples");
    for (const auto& tile : banner->tiles) EXPECT_EQ(tile.value, "--") << tile.title;
    EXPECT_EQ(banner->tiles[0].tint, VexoGlassTokens::textSecondary());

    struct Case {
        double elapsed;
        std::optional<double> mhz;
        const char* status;
        const char* clock;
    };
    // Elapsed time switches from mm:ss to h:mm:ss at one hour (3599 s gives 59:59, 3600 s gives
    // 1:00:00). The peak clock shows whole MHz below 1000 and GHz with two decimals from 1000 up,
    // and a reading of 0 shows the dash.
    const Case cases[] = {
        {3599, 999.4, "59:59 · 7 samples", "999 MHz"},
        {3600, 1000, "1:00:00 · 7 samples", "1.00 GHz"},
        {59, 0, "00:59 · 7 samples", "--"},
    };
    live.sampleCount = 7;
    for (const auto& c : cases) {
        live.elapsedSeconds = c.elapsed;
        live.peakPCoreMHz = c.mhz;
        banner = FlightRecorderPresenter::banner(live, config, VexoLanguage::tr);
        EXPECT_EQ(banner->status, c.status);
        // The clock tile keeps the HUD palette's accent colour whatever its value.
        EXPECT_EQ(banner->tiles[1],
                  (FlightRecorderPresenter::Tile{"Tepe P-Core", c.clock,
                                                 VexoProductPaletteColors::accentColor(config.hud.palette)}));
    }
    EXPECT_EQ(banner->heading, "CANLI KAYIT: Run 18:20:05");

    config.temperatureUnit = TemperatureUnit::fahrenheit;
    live.peakTempCelsius = 72;
    live.avgWatts = 18.26;
    live.totalWattHours = 0.0456;
    // In Fahrenheit, 72 °C shows as 72 × 1.8 + 32 = 161.6°F. Power rounds to one decimal (18.26 to
    // 18.3 W) and energy to three (0.0456 to 0.046 Wh), and the energy tile uses a fixed RGB
    // colour.
    banner = FlightRecorderPresenter::banner(live, config, VexoLanguage::en);
    EXPECT_EQ(banner->tiles[0], (FlightRecorderPresenter::Tile{"Peak Temp", "161.6°F", VexoGlassTokens::warning()}));
    EXPECT_EQ(banner->tiles[2], (FlightRecorderPresenter::Tile{"Avg Power", "18.3 W", VexoGlassTokens::warning()}));
    EXPECT_EQ(banner->tiles[3],
              (FlightRecorderPresenter::Tile{"Energy Used", "0.046 Wh", QColor::fromRgb(56, 232, 255)}));
}

TEST(FlightRecorderPresenter, ControlCardAndSavedRuns) {
    auto config = KesraAppConfiguration::makeDefault();
    // The control card switches label and symbol on the recording flag; in Turkish the label is
    // localised while the symbol name stays the same.
    auto control = FlightRecorderPresenter::control(FlightRecordingLiveState::idle(), config, VexoLanguage::en);
    EXPECT_FALSE(control.isRecording);
    EXPECT_EQ(control.buttonText, "Start Recording");
    EXPECT_EQ(control.buttonSymbol, "record.circle.fill");
    FlightRecordingLiveState live;
    live.isRecording = true;
    control = FlightRecorderPresenter::control(live, config, VexoLanguage::tr);
    EXPECT_EQ(control.buttonText, "Durdur ve Kaydet");
    EXPECT_EQ(control.buttonSymbol, "stop.circle.fill");

    // With no runs the heading still carries the count (0), and the clear-all action is hidden.
    auto empty = FlightRecorderPresenter::savedRuns({}, {}, config, VexoLanguage::en);
    EXPECT_EQ(empty.heading, "Saved Flight Recordings (0)");
    EXPECT_FALSE(empty.showsClearAll);
    EXPECT_TRUE(empty.rows.empty());

    auto saved = run("Blender render", 3599);
    saved.avgCPUPercent = 37.4;
    saved.peakCPUPercent = 91.5;
    saved.peakPCoreMHz = 4210;
    saved.peakTempCelsius = 88.5;
    saved.totalWattHours = 1.23456;
    // A zero VRAM peak checks that zero is printed as a value rather than as the missing dash.
    saved.peakMetalVRAMBytes = 0;
    config.temperatureUnit = TemperatureUnit::fahrenheit;
    const auto list = FlightRecorderPresenter::savedRuns({saved}, {}, config, VexoLanguage::tr);
    EXPECT_EQ(list.heading, "Kayıtlı Görev Profilleri (1)");
    EXPECT_TRUE(list.showsClearAll);
    ASSERT_EQ(list.rows.size(), 1u);
    const auto& row = list.rows[0];
    // CPU percentages round to whole numbers (37.4 to 37, 91.5 to 92), and 4210 MHz becomes 4.21
    // GHz.
    EXPECT_EQ(row.cpu, "CPU 37%/92%");
    EXPECT_EQ(row.clock, "4.21 GHz");
    EXPECT_EQ(row.temp, "191°F");  // whole degrees, coloured on the Celsius value
    // 88.5 °C converts to 191.3°F, which shows as 191°F, and already earns the danger tint.
    EXPECT_EQ(row.tempColor, VexoGlassTokens::danger());
    // Energy keeps three decimals: 1.23456 Wh shows as 1.235 Wh.
    EXPECT_EQ(row.energy, "1.235 Wh");
    EXPECT_EQ(row.vram, "VRAM 0 B");
    // The subline ends with the 3599 s duration written as 59:59.
    EXPECT_TRUE(row.subline.ends_with(" · 59:59")) << row.subline;

    saved.peakTempCelsius.reset();
    saved.totalWattHours.reset();
    saved.peakPCoreMHz.reset();
    // runRow is called directly with no picks; each cleared optional turns into the dash, and the
    // absent temperature is tinted grey.
    const auto bare = FlightRecorderPresenter::runRow(saved, {}, config);
    EXPECT_EQ(bare.temp, "--");
    EXPECT_EQ(bare.tempColor, VexoGlassTokens::textSecondary());
    EXPECT_EQ(bare.energy, "--");
    EXPECT_EQ(bare.clock, "--");
}

}  // namespace
}  // namespace vexo
