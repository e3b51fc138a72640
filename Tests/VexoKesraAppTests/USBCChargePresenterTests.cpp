/*
 * Checks how USBCChargePresenter builds the USB-C charge page model from a system snapshot, the
 * app configuration, an applying flag, an optional message and a language. The model covers
 * adapter and battery tiles, output-port rows, cell balance, the charge limiter, the charge coach
 * and a thermal badge. A ChargeScene holds these inputs with defaults and hands them to present,
 * so each test changes one field and reads back one part of the model. The static helpers port,
 * cells and sliderSetting are also called directly.
 */
#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Hardware/USBCChargePresenter.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"

namespace vexo {
namespace {

struct ChargeScene {
    // These defaults describe a machine with a battery and a writable charge-inhibit key, so
    // limiter controls show unless a test changes the capability.
    ChargeScene() {
        snapshot.battery.hasBattery = true;
        snapshot.batteryCells.chargeControlCapability = ChargeControlCapability::smcChargeInhibitCHTE;
    }
    USBCChargePresenter::Model present(VexoLanguage language = VexoLanguage::en) const {
        return USBCChargePresenter::present({snapshot, config, applying, message, language});
    }
    SystemKesraSnapshot snapshot = SystemKesraSnapshot::placeholder(Date());
    KesraAppConfiguration config = KesraAppConfiguration::makeDefault();
    bool applying = false;
    std::optional<std::string> message;
};

TEST(USBCChargePresenter, AdapterInput) {
    // Voltage prints to one decimal and current in amps to two, 3250 mA as 3.25A. A missing
    // current reads 0.00A, but a missing voltage turns the tile into "--". The accent colour is
    // used in every case.
    struct Case {
        const char* name;
        std::optional<double> volts;
        std::optional<std::int64_t> milliamps;
        const char* value;
    } cases[] = {
        {"no current", 20.1, std::nullopt, "20.1V · 0.00A"},
        {"with current", 20.1, 3250, "20.1V · 3.25A"},
        {"no voltage", std::nullopt, 3250, "--"},
    };
    for (const auto& c : cases) {
        ChargeScene scene;
        scene.snapshot.battery.systemVoltageIn = c.volts;
        scene.snapshot.battery.systemCurrentInMa = c.milliamps;
        const auto m = scene.present();
        EXPECT_EQ(m.tiles[0].value, c.value) << c.name;
        EXPECT_EQ(m.tiles[0].color, VexoProductPaletteColors::accentColor(scene.config.hud.palette)) << c.name;
    }
}

TEST(USBCChargePresenter, EnergyAndNetRate) {
    // Energy is volts × remaining mAh / 1000, 12 × 4000 / 1000 = 48.0 Wh. A reported rate wins
    // over the computed 12 × −1500 / 1000 = −18.0 W, shown signed to one decimal. Colour uses the
    // unrounded rate: −0.5 is success, −0.51 warning, though both print "-0.5 W". Without a
    // battery only a reported rate shows. At 1 V both energy and the computed rate print "--".
    struct Case {
        const char* name;
        bool hasBattery;
        double volts;
        std::int64_t capacity;
        std::int64_t milliamps;
        std::optional<double> reported;
        const char* energy;
        const char* rate;
        QColor rateColor;
    } cases[] = {
        {"reported rate of -0.5 W", true, 12, 4000, -100, -0.5, "48.0 Wh", "-0.5 W", VexoGlassTokens::success()},
        {"reported rate of -0.51 W", true, 12, 4000, -100, -0.51, "48.0 Wh", "-0.5 W", VexoGlassTokens::warning()},
        {"reported rate of 12.34 W", true, 12, 4000, 0, 12.34, "48.0 Wh", "+12.3 W", VexoGlassTokens::success()},
        {"computed from the battery", true, 12, 4000, -1500, std::nullopt, "48.0 Wh", "-18.0 W",
         VexoGlassTokens::warning()},
        {"no battery, no report", false, 12, 4000, -1500, std::nullopt, "--", "--", VexoGlassTokens::success()},
        {"no battery, reported", false, 12, 4000, 0, -3.21, "--", "-3.2 W", VexoGlassTokens::warning()},
        {"exactly 1 V", true, 1, 4000, -1500, std::nullopt, "--", "--", VexoGlassTokens::success()},
    };
    for (const auto& c : cases) {
        ChargeScene scene;
        auto& b = scene.snapshot.battery;
        b.hasBattery = c.hasBattery;
        b.voltageVolts = c.volts;
        b.currentCapacityMah = c.capacity;
        b.amperageMilliAmps = c.milliamps;
        b.batteryPowerWatts = c.reported;
        const auto m = scene.present();
        EXPECT_EQ(m.tiles[2].value, c.energy) << c.name;
        EXPECT_EQ(m.tiles[3].value, c.rate) << c.name;
        EXPECT_EQ(m.tiles[3].color, c.rateColor) << c.name;
    }
}

TEST(USBCChargePresenter, Ports) {
    // A port counts as drawing at 0.05 W or at 10 mA, so 0.04 W with 9 mA is the only idle case;
    // icon and watt colour follow that flag.
    struct Case {
        const char* name;
        USBCOutputPort port;
        bool drawing;
    } cases[] = {
        {"0.04 W with 10 mA draws", USBCOutputPort::make(1, 5, 10, 0.04, 0, 20, 3000), true},
        {"0.04 W with 9 mA does not", USBCOutputPort::make(2, 5, 9, 0.04, 0, 20, 3000), false},
        {"0.05 W draws", USBCOutputPort::make(3, 5, 0, 0.05, 0, 5, 1500), true},
    };
    for (const auto& c : cases) {
        const auto row = USBCChargePresenter::port(c.port);
        EXPECT_EQ(row.isDrawingPower, c.drawing) << c.name;
        EXPECT_EQ(row.symbol, c.drawing ? "bolt.circle.fill" : "circle.dashed") << c.name;
        EXPECT_EQ(row.wattsColor, c.drawing ? VexoGlassTokens::warning() : VexoGlassTokens::textSecondary()) << c.name;
    }
    // The detail shows voltage to two decimals, current in mA and the maximum as volts and
    // one-decimal amps, 3000 mA as 3.0A; watts print to two decimals.
    const auto row = USBCChargePresenter::port(USBCOutputPort::make(2, 5.08, 1480, 7.52, 7.4, 20, 3000));
    EXPECT_EQ(row.title, "USB-C Port #2");
    EXPECT_EQ(row.detail, "5.08V · 1480 mA (max 20V/3.0A)");
    EXPECT_EQ(row.watts, "7.52 W");

    ChargeScene scene;
    EXPECT_TRUE(scene.present().ports.empty());
    // The total sums port watts, 5.0 + 9.004 = 14.004, printed "Total 14.00 W"; "Total" stays
    // English while the heading is translated.
    scene.snapshot.battery.usbCOutputPorts = {USBCOutputPort::make(1, 5, 1000, 5.0, 5, 20, 3000),
                                              USBCOutputPort::make(2, 9, 1000, 9.004, 9, 20, 3000)};
    const auto m = scene.present(VexoLanguage::tr);
    EXPECT_EQ(m.ports.size(), 2u);
    EXPECT_EQ(m.portsTotal, "Total 14.00 W");
    EXPECT_EQ(m.portsHeading, "Bağlı Cihazlara USB-C Çıkış Gücü");
}

TEST(USBCChargePresenter, CellBalance) {
    // Up to 15 mV is balanced, 16–40 mV a slight drift and above 40 imbalanced. German falls back
    // to English. Chips number cells from 1 and show volts to three decimals.
    struct Case {
        std::int64_t delta;
        VexoLanguage language;
        const char* status;
        QColor color;
    } cases[] = {
        {15, VexoLanguage::en, "Δ 15 mV · Balanced", VexoGlassTokens::success()},
        {16, VexoLanguage::en, "Δ 16 mV · Slight Drift", VexoGlassTokens::warning()},
        {40, VexoLanguage::tr, "Δ 40 mV · Hafif Fark", VexoGlassTokens::warning()},
        {41, VexoLanguage::en, "Δ 41 mV · Imbalanced", VexoGlassTokens::danger()},
        {41, VexoLanguage::de, "Δ 41 mV · Imbalanced", VexoGlassTokens::danger()},
    };
    for (const auto& c : cases) {
        BatteryCellBalanceSnapshot cells;
        cells.cellVoltagesVolts = {4.012, 3.998};
        cells.deltaMillivolts = c.delta;
        const auto row = USBCChargePresenter::cells(cells, c.language);
        EXPECT_EQ(row.status, c.status) << c.delta;
        EXPECT_EQ(row.statusColor, c.color) << c.delta;
        EXPECT_EQ(row.chips, (std::vector<std::string>{"C1 4.012V", "C2 3.998V"}));
    }
    // The default scene has no cell readings, so the cells section is absent.
    ChargeScene scene;
    EXPECT_FALSE(scene.present().cells);
}

TEST(USBCChargePresenter, SailingAndLimit) {
    // The sailing range runs from the resume point up to the limit, 80 − 5 giving 75%–80%. Turkish
    // puts the percent sign before the number.
    struct Case {
        std::int64_t limit, delta;
        VexoLanguage language;
        const char* sailing;
        const char* limitText;
    } cases[] = {
        {80, 5, VexoLanguage::en, "Sailing: 75%–80%", "Limit 80%"},
        {80, 5, VexoLanguage::tr, "Sailing: %75–%80", "Limit %80"},
        {55, 15, VexoLanguage::en, "Sailing: 45%–55%", "Limit 55%"},  // resume 45, not 40
    };
    for (const auto& c : cases) {
        ChargeScene scene;
        scene.config.chargeLimit.limitPercent = c.limit;
        scene.config.chargeLimit.sailingDeltaPercent = c.delta;
        const auto m = scene.present(c.language);
        EXPECT_EQ(m.limiter.sailing, c.sailing);
        EXPECT_EQ(m.limiter.limitText, c.limitText);
    }
}

TEST(USBCChargePresenter, LimiterControls) {
    ChargeScene scene;
    // 45.9 °C shows as ">45°C" with Fahrenheit selected, so the heat guard is cut to whole degrees
    // and stays in Celsius.
    scene.config.chargeLimit.heatProtectionMaxCelsius = 45.9;
    scene.config.temperatureUnit = TemperatureUnit::fahrenheit;
    scene.message = "Hardware charging paused (80%) — ok";
    auto m = scene.present();
    EXPECT_TRUE(m.limiter.showsControls);
    EXPECT_TRUE(m.limiter.isGuardEnabled);
    EXPECT_EQ(m.limiter.badge, "SMC CHTE");
    EXPECT_EQ(m.limiter.heatGuard, "Heat Guard >45°C");
    EXPECT_EQ(m.limiter.topUp, "Top-Up 100%");
    EXPECT_FALSE(m.limiter.isTopUpActive);
    EXPECT_TRUE(m.limiter.chargeButtonsEnabled);
    // The message passes through unchanged. The paused badge appears only when hardware charging
    // is reported paused.
    EXPECT_EQ(m.limiter.message, scene.message);
    EXPECT_FALSE(m.limiter.pausedBadge);

    scene.config.chargeLimit.topUpToFullActive = true;
    scene.snapshot.batteryCells.hardwareChargingPaused = true;
    // While applying, the charge buttons are disabled.
    scene.applying = true;
    m = scene.present(VexoLanguage::tr);
    EXPECT_EQ(m.limiter.topUp, "%100 Top-Up Aktif");
    EXPECT_TRUE(m.limiter.isTopUpActive);
    EXPECT_FALSE(m.limiter.chargeButtonsEnabled);
    EXPECT_EQ(m.limiter.pausedBadge, "SMC İLE DURAKLATILDI");
    EXPECT_EQ(m.limiter.heatGuard, "Isı Koruması >45°C");
    EXPECT_EQ(m.limiter.pause, "Şarjı Durdur (Admin)");
    EXPECT_EQ(m.limiter.resume, "Şarjı Aç");
    scene.config.chargeLimit.topUpToFullActive = false;
    EXPECT_EQ(scene.present(VexoLanguage::tr).limiter.topUp, "%100 Top-Up");

    // A machine without a writable charge key: the coach alone.
    scene.snapshot.batteryCells.chargeControlCapability = ChargeControlCapability::coachOnly;
    m = scene.present();
    EXPECT_EQ(m.limiter.badge, "Coach Only");
    EXPECT_FALSE(m.limiter.isGuardEnabled);
    EXPECT_FALSE(m.limiter.showsControls);
    EXPECT_FALSE(m.limiter.message);
    EXPECT_EQ(m.limiter.description,
              "No writable SMC charge key detected on this Mac — root-free Charge Coach alerts remain active.");
}

TEST(USBCChargePresenter, CoachRow) {
    // The description carries the coach target whether or not the coach is enabled.
    ChargeScene scene;
    scene.config.chargeCoach = {false, 80};
    auto m = scene.present();
    EXPECT_FALSE(m.coach.isEnabled);
    EXPECT_EQ(m.coach.description,
              "Notify when plugged-in battery reaches 80% so you can unplug for long-term cell health.");
    scene.config.chargeCoach = {true, 97};  // outside the slider's range: shown as stored
    m = scene.present(VexoLanguage::tr);
    EXPECT_TRUE(m.coach.isEnabled);
    EXPECT_EQ(m.coach.target, "97%");
    EXPECT_EQ(m.coach.description, "Şarjdayken pil %97 seviyesine ulaşınca uzun hücre ömrü için bildirim verir.");
    EXPECT_EQ(m.coach.title, "Pil Şarj Koçu (Sıfır-Root Ömür Koruması)");
}

TEST(USBCChargePresenter, SliderSettings) {
    // The value rounds to the nearest multiple of 5, halves up (72.4 to 70, 72.5 to 75), and rises
    // to the minimum when below it (40 to 55).
    struct Case {
        double value, minimum, maximum;
        std::int64_t stored;
    } cases[] = {{60, 60, 95, 60}, {95, 60, 95, 95}, {72.4, 60, 95, 70}, {72.5, 60, 95, 75}, {40, 55, 95, 55}};
    for (const auto& c : cases) {
        EXPECT_EQ(USBCChargePresenter::sliderSetting(c.value, c.minimum, c.maximum), c.stored) << c.value;
    }
}

TEST(USBCChargePresenter, ThermalBadge) {
    ChargeScene scene;
    EXPECT_FALSE(scene.present().thermalBadge);
    // The badge appears only when the battery reports thermally limited charging, in the chosen
    // language.
    scene.snapshot.battery.isChargingThermallyLimited = true;
    EXPECT_EQ(scene.present().thermalBadge, "Thermal Charge Limit");
    EXPECT_EQ(scene.present(VexoLanguage::tr).thermalBadge, "Termal Şarj Kısıtlaması");
}

}  // namespace
}  // namespace vexo
