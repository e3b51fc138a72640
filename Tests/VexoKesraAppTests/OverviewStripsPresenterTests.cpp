/*
 * Tests the session strip and silicon strip presenters, which turn telemetry summaries and
 * snapshots into display models of text and colour. The session strip yields four pills whose
 * values are rounded, unit-converted and localised, with "--" standing in for missing figures. The
 * silicon strip builds its optional cards: clocks, Wi-Fi, first display and peripherals. Each card
 * appears only when its data is present, so an empty snapshot yields the default model.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Overview/OverviewSessionStripPresenter.hpp"
#include "VexoKesraApp/Studio/Overview/OverviewSiliconStripPresenter.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKesraAppTests/PresenterColors.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

using Session = OverviewSessionStripPresenter;
using Silicon = OverviewSiliconStripPresenter;

TEST(OverviewSessionStrip, Pills) {
    auto config = KesraAppConfiguration::makeDefault();
    SessionTelemetrySummary summary;
    summary.sampleCount = 240;
    summary.durationSeconds = 239.4;
    summary.peakCPUPercent = 73.5;
    summary.avgCPUPercent = 41.49;
    summary.peakTempCelsius = 71.44;
    summary.avgTempCelsius = 55.5;
    summary.peakPCoreMHz = 3504;
    summary.peakFanRPM = 2460.5;
    summary.peakWatts = 12.34;
    summary.avgWatts = 8.06;
    summary.estimatedWattHours = 0.534;

    auto model = Session::present(summary, config, VexoLanguage::en);
    EXPECT_EQ(model.title, "Session Peaks & Energy");
    // 239.4 seconds shows as 03:59, minutes and seconds each padded to two digits.
    EXPECT_EQ(model.durationLine, "03:59 • 240 samples");
    EXPECT_EQ(model.resetToolTip, "Reset Session Stats");
    const QColor accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    // The traced roundings: 73.5 gives 74% and 41.49 gives 41%, 71.44 gives 71.4°C and 55.5 gives
    // 56°C. 3504 MHz shows as 3.50 GHz, fan 2460.5 as 2461, 12.34 W as 12.3 W and 0.534 Wh as 0.53
    // Wh. Only the temperature pill's colour depends on its value here.
    const std::array<Session::Pill, 4> expected{
        Session::Pill{"Peak CPU", "74%", "Avg 41%", accent},
        Session::Pill{"Peak Temp", "71.4°C", "Avg 56°C", KesraColorSemantics::forTemperature(71.44)},
        Session::Pill{"Peak Clock", "3.50 GHz", "Fan 2461", test::kCyan},
        Session::Pill{"Peak Power", "12.3 W", "0.53 Wh", VexoGlassTokens::warning()},  // energy before the average
    };
    EXPECT_EQ(model.pills, expected);

    // Without an energy estimate, the power pill's sub line falls back to the average watts: 8.06
    // shows as "Avg 8.1W".
    summary.estimatedWattHours.reset();
    EXPECT_EQ(Session::present(summary, config, VexoLanguage::en).pills[3].sub, "Avg 8.1W");
    summary.avgWatts.reset();
    summary.peakWatts.reset();
    summary.peakTempCelsius.reset();
    summary.avgTempCelsius.reset();
    // A peak clock of 0 counts as absent, like the reset optionals, so its pill shows "--".
    summary.peakPCoreMHz = 0;
    summary.peakFanRPM.reset();
    config.temperatureUnit = TemperatureUnit::fahrenheit;
    model = Session::present(summary, config, VexoLanguage::tr);
    EXPECT_EQ(model.pills[0].title, "Tepe CPU");
    // With no temperature, the pill turns textSecondary instead of a temperature colour. In
    // Turkish its sub line keeps the English "Avg" prefix.
    EXPECT_EQ(model.pills[1], (Session::Pill{"Tepe Sıcaklık", "--", "Avg --", VexoGlassTokens::textSecondary()}));
    EXPECT_EQ(model.pills[2], (Session::Pill{"Tepe Frekans", "--", "--", test::kCyan}));
    EXPECT_EQ(model.pills[3], (Session::Pill{"Tepe Güç", "--", "--", VexoGlassTokens::warning()}));
    EXPECT_EQ(model.title, "Oturum Tepe & Enerji");
    EXPECT_EQ(model.resetToolTip, "Oturum İstatistiklerini Sıfırla");

    summary.peakTempCelsius = 50;
    summary.avgTempCelsius = 45;
    model = Session::present(summary, config, VexoLanguage::en);
    // Fahrenheit converts each value: 50°C is 122.0°F with one decimal, and the 45°C average is
    // 113°F with none.
    EXPECT_EQ(model.pills[1].value, "122.0°F");
    EXPECT_EQ(model.pills[1].sub, "Avg 113°F");
    EXPECT_EQ(model.pills[1].color, KesraColorSemantics::forTemperature(50));  // from Celsius
    // Below 1000 the clock stays in MHz with no decimals.
    summary.peakPCoreMHz = 912;
    EXPECT_EQ(Session::present(summary, config, VexoLanguage::en).pills[2].value, "912 MHz");
}

TEST(OverviewSessionStrip, DurationLine) {
    const struct {
        double seconds;
        std::int64_t count;
        const char* line;
    } cases[] = {{0, 2, "00:00 • 2 samples"},
                 {3599.4, 3600, "59:59 • 3600 samples"},
                 {3725, 9, "1:02:05 • 9 samples"},
                 {std::numeric_limits<double>::quiet_NaN(), 5, "00:00 • 5 samples"}};
    for (const auto& c : cases) {
        SessionTelemetrySummary summary;
        summary.durationSeconds = c.seconds;
        summary.sampleCount = c.count;
        EXPECT_EQ(Session::durationLine(summary), c.line);
    }
}

TEST(OverviewSiliconStrip, ClockTexts) {
    const struct {
        std::optional<double> mhz;
        std::optional<double> max;
        const char* value;
        std::optional<std::string> maximum;
    } cases[] = {{3504, 4056, "3.50 GHz", "/ 4.06 GHz"},
                 {912, std::nullopt, "912 MHz", std::nullopt},
                 {999.6, std::nullopt, "1000 MHz", std::nullopt},
                 {1000, std::nullopt, "1.00 GHz", std::nullopt},
                 {0, std::nullopt, "--", std::nullopt},
                 {std::nullopt, 0, "--", "/ --"}};
    for (const auto& c : cases) {
        const auto pill = Silicon::clockPill("P-Core", c.mhz, c.max, test::kCyan);
        EXPECT_EQ(pill.value, c.value);
        EXPECT_EQ(pill.maximum, c.maximum);
    }
}

TEST(OverviewSiliconStrip, CardsComeAndGoWithTheirData) {
    // With no displays, no peripherals, silicon unavailable and Wi-Fi disconnected, every optional
    // card is empty and the model equals its default.
    auto snapshot = SystemKesraSnapshot::placeholder(Date{});
    snapshot.displays.clear();
    snapshot.peripherals.clear();
    snapshot.silicon.isAvailable = false;
    snapshot.wifi.isConnected = false;
    EXPECT_EQ(Silicon::present(snapshot, VexoProductPalette::deepEmerald), Silicon::Model{});

    // Silicon available, every clock absent: three "--" pills and no GPU W without a GPU figure.
    snapshot.silicon = SiliconClockPowerSnapshot{};
    snapshot.silicon.isAvailable = true;
    auto model = Silicon::present(snapshot, VexoProductPalette::deepEmerald);
    ASSERT_TRUE(model.silicon);
    std::vector<std::string> titles, values;
    for (const auto& pill : model.silicon->pills) {
        titles.push_back(pill.title);
        values.push_back(pill.value);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"P-Core", "E-Core", "GPU"}));
    EXPECT_EQ(values, (std::vector<std::string>{"--", "--", "--"}));
    EXPECT_EQ(model.silicon->pills[1].color, test::kCyan);
    EXPECT_EQ(model.silicon->pills[2].color, VexoGlassTokens::accentViolet());
    // A GPU power figure adds a fourth pill: 0.64 W shows as "0.6 W" in the warning colour.
    snapshot.power.gpuWatts = 0.64;
    model = Silicon::present(snapshot, VexoProductPalette::deepEmerald);
    EXPECT_EQ(model.silicon->pills.back(),
              (Silicon::ClockPill{"GPU W", "0.6 W", std::nullopt, VexoGlassTokens::warning()}));
}

TEST(OverviewSiliconStrip, WiFiCard) {
    auto snapshot = SystemKesraSnapshot::placeholder(Date{});
    // Signal -57 dBm against noise -92 dBm gives the SNR of 35 dB, and the 573.5 rate rounds to
    // 574 Mbps.
    snapshot.wifi = WiFiSignalSnapshot{true, "wlan0", -57, -92, 573.5, 36, "5 GHz"};
    auto wifi = Silicon::present(snapshot, VexoProductPalette::deepEmerald).wifi;
    ASSERT_TRUE(wifi);
    EXPECT_EQ(wifi->band, "Wi-Fi 5 GHz • Ch 36");
    EXPECT_EQ(wifi->link, "574 Mbps • -57 dBm (SNR 35 dB)");
    EXPECT_EQ(wifi->symbolColor, VexoGlassTokens::success());  // quality 60

    const struct {
        std::int64_t rssi;
        std::int64_t percent;
        QColor color;
    } quality[] = {{-57, 60, VexoGlassTokens::success()}, {-58, 58, VexoGlassTokens::warning()},
                   {0, 0, VexoGlassTokens::warning()}, {-40, 91, VexoGlassTokens::success()}};
    for (const auto& c : quality) {
        snapshot.wifi.rssiDbm = c.rssi;
        EXPECT_EQ(snapshot.wifi.signalQualityPercent(), c.percent) << c.rssi;
        EXPECT_EQ(Silicon::present(snapshot, VexoProductPalette::deepEmerald).wifi->symbolColor, c.color) << c.rssi;
    }
    // An infinite link rate shows as "-- Mbps", and the empty band leaves a double space before
    // the bullet.
    snapshot.wifi = WiFiSignalSnapshot{true, "wlan0", -61, 0, std::numeric_limits<double>::infinity(), 6, ""};
    wifi = Silicon::present(snapshot, VexoProductPalette::deepEmerald).wifi;
    EXPECT_EQ(wifi->band, "Wi-Fi  • Ch 6");
    EXPECT_EQ(wifi->link, "-- Mbps • -61 dBm (SNR 0 dB)");  // no noise figure: SNR 0
    snapshot.wifi.isConnected = false;
    // A disconnected Wi-Fi drops the card regardless of its other fields.
    EXPECT_FALSE(Silicon::present(snapshot, VexoProductPalette::deepEmerald).wifi);
}

TEST(OverviewSiliconStrip, DisplayCardDescribesTheFirstDisplay) {
    auto snapshot = SystemKesraSnapshot::placeholder(Date{});
    const QColor accent = VexoProductPaletteColors::accentColor(VexoProductPalette::deepCobalt);
    const struct {
        std::int64_t hz;
        double potential;
        const char* symbol;
        QColor symbolColor;
        const char* refresh;
        QColor refreshColor;
        std::optional<std::string> hdr;
    } cases[] = {
        {120, 16, "display", test::kCyan, "120 Hz ProMotion", test::kCyan, "HDR 1.0x/16x"},
        {119, 1.05, "macwindow", accent, "119 Hz", VexoGlassTokens::textPrimary(), std::nullopt},
        {60, 1.06, "macwindow", accent, "60 Hz", VexoGlassTokens::textPrimary(), "HDR 1.0x/1x"},
    };
    for (const auto& c : cases) {
        DisplayRefreshSnapshot first{"card0-eDP-1", "Built-in Retina Display", c.hz, 1.0, c.potential, true};
        DisplayRefreshSnapshot second{"card0-DP-1", "DELL", 240, 1, 1, false};
        snapshot.displays = {first, second};
        const auto display = Silicon::present(snapshot, VexoProductPalette::deepCobalt).display;
        ASSERT_TRUE(display);
        EXPECT_EQ(display->name, "Built-in Retina Display");
        EXPECT_EQ(display->symbolName, c.symbol) << c.hz;
        EXPECT_EQ(display->symbolColor, c.symbolColor) << c.hz;
        EXPECT_EQ(display->refresh, c.refresh);
        EXPECT_EQ(display->refreshColor, c.refreshColor) << c.hz;
        EXPECT_EQ(display->hdr, c.hdr) << c.potential;
    }
}

TEST(OverviewSiliconStrip, AtMostThreePeripherals) {
    auto snapshot = SystemKesraSnapshot::placeholder(Date{});
    // Of five peripherals only the first three are kept, in input order. 21% battery is success
    // while 20% is danger, so the colour changes between them.
    snapshot.peripherals = {{"a", "MX Master 3S", "Bluetooth", 21},
                            {"b", "Keyboard", "Bluetooth", 20},
                            {"c", "Pad", "USB", 100},
                            {"d", "Pen", "Bluetooth", 50},
                            {"e", "Headset", "Bluetooth", 5}};
    const auto items = Silicon::present(snapshot, VexoProductPalette::deepEmerald).peripherals;
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[0], (Silicon::Peripheral{"a", "MX Master 3S", "21%", VexoGlassTokens::success()}));
    EXPECT_EQ((*items)[1], (Silicon::Peripheral{"b", "Keyboard", "20%", VexoGlassTokens::danger()}));
    EXPECT_EQ((*items)[2].id, "c");
}

}  // namespace
}  // namespace vexo
