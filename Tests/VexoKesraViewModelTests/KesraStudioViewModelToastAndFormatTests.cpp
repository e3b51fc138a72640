/*
 * Tests the view model's toast timing, its language and launch-at-login setters, and its text and
 * figure helpers. Toast dismissal runs on the harness's manual queue, so each step advances
 * virtual time by a known amount. The language and login tests check both the view model's state
 * and its effects outside it: the stored preference, the posted notification and the autostart
 * file. The format tests run tables of inputs through formatClock, formatTemp, formatTempCompact
 * and headlineWatts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/System/VexoLaunchAtLogin.hpp"
#include "VexoKit/Utilities/NotificationCenter.hpp"
#include "ViewModelTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

TEST(KesraStudioViewModelToast, ANewerToastReplacesTheTextAndRestartsTheDisplayTime) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    auto& queue = *harness.queue;

    model.showToast("Port busy", true);
    EXPECT_EQ(model.toastMessage(), "Port busy");
    EXPECT_TRUE(model.toastIsError());
    queue.advance(1s);
    // The second toast comes at 1 s, so its dismissal is due at 1 + 2.8 = 3.8 s.
    model.showToast("Saved", false);
    EXPECT_EQ(model.toastMessage(), "Saved");
    EXPECT_FALSE(model.toastIsError());

    // The first toast's dismissal (due at 2.8 s) never clears the second.
    queue.advance(2799ms);
    // At 3.799 s the second toast is still shown; the next millisecond reaches 3.8 s and clears
    // it.
    EXPECT_EQ(model.toastMessage(), "Saved");
    queue.advance(1ms);
    EXPECT_FALSE(model.toastMessage());
    // Dismissal clears the text only.
    EXPECT_FALSE(model.toastIsError());
    model.showToast("Failed", true);
    // Three seconds outlast the 2.8 s display time, yet the error flag stays set after the text is
    // cleared.
    queue.advance(3s);
    EXPECT_FALSE(model.toastMessage());
    EXPECT_TRUE(model.toastIsError());
}

TEST(KesraStudioViewModelToast, AToastPendingWhenTheViewModelGoesAwayDoesNothing) {
    test::ViewModelHarness harness;
    harness.make().showToast("Bye", false);
    // Destroying the view model must leave nothing queued, so advancing afterwards cannot touch
    // the destroyed object.
    harness.viewModel.reset();
    EXPECT_EQ(harness.queue->scheduledCount(), 0u);
    harness.queue->advance(5s);
}

TEST(KesraStudioViewModelLanguage, ChangesTheLanguageStoresItAnnouncesItOnceAndToastsItsName) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    std::vector<VexoLanguage> announced;
    // The posted notification carries the new language as its object; the handler records each
    // one.
    auto observation = NotificationCenter::defaultCenter().addObserver(
        std::string(vexoLanguageDidChange),
        [&](const Notification& note) { announced.push_back(std::any_cast<VexoLanguage>(note.object)); });

    model.setLanguage(VexoLanguage::de);
    EXPECT_EQ(model.language(), VexoLanguage::de);
    // One change, one notification.
    EXPECT_EQ(announced, (std::vector<VexoLanguage>{VexoLanguage::de}));
    // The choice is also stored as a preference code and becomes the process-wide current
    // language.
    EXPECT_EQ(VexoLanguage::storedPreferenceCode(), "de");
    EXPECT_EQ(VexoLanguage::current(), VexoLanguage::de);
    // The toast names the chosen language by its display name.
    EXPECT_EQ(model.toastMessage(), "Deutsch (German)");
    EXPECT_FALSE(model.toastIsError());

    model.setLanguage(VexoLanguage::en);
    EXPECT_EQ(model.toastMessage(), "English");
}

TEST(KesraStudioViewModelLoginItem, ReportsTheOutcomeAndTheSystemsRealState) {
    test::ViewModelHarness harness;
    auto& model = harness.make();

    model.setLaunchAtLogin(true);
    // Enabling writes an autostart file under XDG_CONFIG_HOME, which the harness points into its
    // temporary folder.
    EXPECT_TRUE(std::filesystem::exists(VexoLaunchAtLogin::autostartFile()));
    EXPECT_TRUE(model.launchAtLoginEnabled());
    EXPECT_EQ(model.toastMessage(), "Launch at login enabled");
    EXPECT_FALSE(model.toastIsError());

    // Switching to Turkish first shows that the login toast is localised.
    model.setLanguage(VexoLanguage::tr);
    model.setLaunchAtLogin(false);
    EXPECT_FALSE(model.launchAtLoginEnabled());
    EXPECT_EQ(model.toastMessage(), "Oturum açılışında başlatma kapatıldı");

    // The autostart folder can't be made: refused, and the state is what the system says.
    model.setLanguage(VexoLanguage::en);
    // A regular file used as XDG_CONFIG_HOME means no folder can be made under it, so enabling
    // fails.
    test::writeFile(harness.dir / "blocker", "");
    test::ScopedEnv blocked("XDG_CONFIG_HOME", (harness.dir / "blocker").string());
    model.setLaunchAtLogin(true);
    // After the failure the state reads as disabled rather than as what was asked.
    EXPECT_FALSE(model.launchAtLoginEnabled());
    EXPECT_EQ(model.toastMessage(), "Login item requires installed .app bundle");
    EXPECT_TRUE(model.toastIsError());
}

TEST(KesraStudioViewModelFormat, ClockTexts) {
    struct Case {
        std::optional<double> megahertz;
        const char* text;
    };
    // Absent, zero, negative and NaN give "--". Below 1000 MHz the text is whole MHz; 999.6 gives
    // "1000 MHz" because the MHz/GHz choice is made on the unrounded value. From 1000 up it is GHz
    // with two decimals: 3505.1 → 3.5051 → "3.51 GHz".
    const std::vector<Case> cases{
        {std::nullopt, "--"}, {0, "--"},       {-5, "--"},           {std::nan(""), "--"},
        {0.4, "0 MHz"},       {999.4, "999 MHz"}, {999.6, "1000 MHz"}, {1000, "1.00 GHz"},
        {3504, "3.50 GHz"},   {3505.1, "3.51 GHz"},
    };
    for (const auto& c : cases) {
        // An absent input is labelled −1 in the failure message.
        EXPECT_EQ(KesraStudioViewModel::formatClock(c.megahertz), c.text) << (c.megahertz ? *c.megahertz : -1);
    }
}

TEST(KesraStudioViewModelFormat, TemperatureTextsFollowTheConfiguredUnit) {
    test::ViewModelHarness harness;
    auto& model = harness.make();
    struct Case {
        TemperatureUnit unit;
        std::optional<double> celsius;
        std::int64_t decimals;
        const char* full;
        const char* compact;
    };
    // Fahrenheit is C × 9/5 + 32, so 100 → 212 and 37 → 98.6. The compact form is always whole
    // degrees without the unit letter, so 98.6 shows as "99°" and 64.44 as "64°".
    const std::vector<Case> cases{
        {TemperatureUnit::celsius, std::nullopt, 0, "--", "--"},
        {TemperatureUnit::celsius, 64.5, 0, "65°C", "65°"},
        {TemperatureUnit::celsius, 64.44, 1, "64.4°C", "64°"},
        {TemperatureUnit::fahrenheit, 100, 0, "212°F", "212°"},
        {TemperatureUnit::fahrenheit, 37, 1, "98.6°F", "99°"},
        {TemperatureUnit::fahrenheit, std::nullopt, 1, "--", "--"},
    };
    for (const auto& c : cases) {
        // The unit is set through updateConfig before each row because formatTemp reads it from
        // the configuration.
        model.updateConfig([&](KesraAppConfiguration& config) { config.temperatureUnit = c.unit; });
        EXPECT_EQ(model.formatTemp(c.celsius, c.decimals), c.full) << c.full;
        EXPECT_EQ(model.formatTempCompact(c.celsius), c.compact) << c.compact;
    }
}

TEST(KesraStudioViewModelFormat, HeadlineWattsTakesTheFirstUsableFigure) {
    using W = std::optional<double>;
    struct Case {
        W system, dcIn, battery, soc, systemLoad, expected;
    };
    const W none = std::nullopt;
    // The figures are tried in order: system total, DC in, battery (as a magnitude, so −7.5 gives
    // 7.5), SoC package, then system load. The first three count only above 0.1 W, so 0.05 and
    // exactly 0.1 are passed over. The package figure counts even at 0, and when every figure is
    // absent the result is absent.
    const std::vector<Case> cases{
        {12.5, 30, -7.5, 4, 9, 12.5},
        {0.05, none, -7.5, 4, 9, 7.5},
        {0.1, 0.1, 0.1, 0.02, 9, 0.02},  // exactly 0.1 W is passed over
        {none, 20, none, none, none, 20},
        {none, none, none, 0, 9, 0},  // the package figure counts at any value
        {none, none, 0.05, none, 9, 9},
        {none, none, none, none, none, none},
    };
    for (const auto& c : cases) {
        SystemKesraSnapshot sample{};
        sample.power.systemTotalWatts = c.system;
        sample.power.dcInWatts = c.dcIn;
        sample.power.batteryPowerWatts = c.battery;
        sample.power.socPackageWatts = c.soc;
        sample.battery.systemLoadWatts = c.systemLoad;
        EXPECT_EQ(KesraStudioViewModel::headlineWatts(sample), c.expected);
    }
}

}  // namespace
}  // namespace vexo
