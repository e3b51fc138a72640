/*
 * Tests the alerts-and-settings studio page by building it over a harness view model, clicking its
 * controls through QtTest and checking both the configuration it writes and the state of its
 * widgets. AlertsSettingsPageRig lets a test adjust the harness before the view model is made,
 * then shows the page and flushes its refresher. After every change a test calls settle, which
 * first runs queued model work and then the page's deferred refresh, so assertions see both.
 * sample moves the harness clock forward and records one snapshot, which is how alert conditions
 * are raised. The tests cover refresh presets, the unit picker, lifecycle toggles, language, the
 * LAN portal card, CLI command copying, alert thresholds, the alert log with export, and the
 * automation rules card.
 */
#include <cmath>
#include <memory>

#include <QLineEdit>
#include <QtTest>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/Studio/Tools/AlertsAndSettingsView.hpp"
#include "VexoKesraApp/Studio/Tools/AutomationRulesCard.hpp"
#include "VexoKesraApp/Studio/Tools/LANAndCLICardsPresenter.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraCheckBox.hpp"
#include "VexoKesraApp/Views/KesraPopUpButton.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSegmentedPicker.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLengthValidator.hpp"
#include "VexoKesraApp/Views/KesraValueSlider.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

using Toggle = AlertsAndSettingsPresenter::Toggle;
using Threshold = AlertsAndSettingsPresenter::Threshold;

// Builds one page per test over a fresh harness; the harness is declared before the page, so the
// page is destroyed first and never outlives the view model it reads.
struct AlertsSettingsPageRig {
    // prepare runs before harness.make, so fields the view model reads when it is made (refused
    // LAN ports, the snapshot shape) are already set.
    explicit AlertsSettingsPageRig(std::function<void(test::ViewModelHarness&)> prepare = {}) {
        if (prepare) prepare(harness);
        harness.make();
        // Work queued while the view model is made is drained before the page exists, so the page
        // is built from settled state.
        harness.queue->drain();
        page = std::make_unique<AlertsAndSettingsView>(model());
        page->resize(1000, 900);
        // Showing the page at a fixed size gives it a real layout, which the clicks at computed
        // points such as segmentCenter and positionOf rely on.
        page->show();
        // The refresher defers widget updates, so it is flushed here to make the first assertions
        // see the model.
        page->refresher().flush();
    }
    KesraStudioViewModel& model() { return *harness.viewModel; }
    // The order matters: draining first lands the model's queued changes, and the flush after it
    // redraws from them; the reverse would leave the widgets one step behind.
    void settle() {
        harness.queue->drain();
        page->refresher().flush();
    }
    /// One recorded sample a second later.
    void sample() {
        // The clock moves before sampleNow, so every sample gets its own later time, and settle
        // then carries any new alerts to the page.
        harness.queue->advance(std::chrono::seconds(1));
        model().sampleNow();
        settle();
    }
    // Holds every text written to the fake clipboard in order, so tests read back() for the latest
    // copy.
    const std::vector<std::string>& copied() const { return harness.clipboard->texts; }
    // Returns an empty string when no toast is showing, so an absent toast compares as "".
    std::string toast() { return model().toastMessage().value_or(""); }

    test::ViewModelHarness harness;
    std::unique_ptr<AlertsAndSettingsView> page;
};

// The factory builds a second page on the same model; only its dynamic type is checked.
TEST(AlertsAndSettingsView, IsTheAlertsTabsPage) {
    AlertsSettingsPageRig f;
    std::unique_ptr<QWidget> page(KesraStudioPageFactory::make(KesraStudioTab::alertsSettings, f.model()));
    EXPECT_NE(dynamic_cast<AlertsAndSettingsView*>(page.get()), nullptr);
}

TEST(AlertsAndSettingsView, PresetsUnitAndLifecycleWriteTheSettings) {
    AlertsSettingsPageRig f;
    auto& page = *f.page;
    // Preset 3 sets a 5-second refresh interval; the chosen preset is drawn bold, while the others
    // stay medium weight on the surface2 fill.
    QTest::mouseClick(page.presetButton(3), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.model().config().refreshIntervalSeconds, 5.0);
    EXPECT_EQ(page.presetButton(3)->model().font.weight, QFont::Bold);
    EXPECT_EQ(page.presetButton(1)->model().font.weight, QFont::Medium);
    EXPECT_EQ(page.presetButton(1)->model().plainFill, VexoGlassTokens::surface2());

    // The click lands at the centre of segment 1, the second one, which picks Fahrenheit; the
    // picker keeps a 210-pixel width.
    QTest::mouseClick(page.unitPicker(), Qt::LeftButton, {}, page.unitPicker()->segmentCenter(1));
    f.settle();
    EXPECT_EQ(f.model().config().temperatureUnit, TemperatureUnit::fahrenheit);
    EXPECT_EQ(page.unitPicker()->selectedIndex(), 1);
    EXPECT_EQ(page.unitPicker()->width(), 210);

    // All three toggles are clicked before a single settle, so each click must write its own flag
    // without a later write undoing the earlier ones.
    for (const Toggle toggle : {Toggle::hideDockIcon, Toggle::startMinimized, Toggle::collapseHeavyCharts}) {
        QTest::mouseClick(page.lifecycleToggle(toggle), Qt::LeftButton);
    }
    f.settle();
    EXPECT_TRUE(f.model().config().hideDockIcon);
    EXPECT_TRUE(f.model().config().startMinimized);
    EXPECT_TRUE(f.model().config().collapseHeavyCharts);
    EXPECT_TRUE(page.lifecycleToggle(Toggle::startMinimized)->isOn());
    EXPECT_EQ(page.keyCap(0)->text(), "Ctrl+Alt+H");

    // Turkish: titles translated, key caps and preset captions kept.
    f.model().setLanguage(VexoLanguage::tr);
    f.settle();
    EXPECT_EQ(page.lifecycleToggle(Toggle::hideDockIcon)->text(), "Sadece Menü Çubuğu & HUD (Dock İkonunu Gizle)");
    EXPECT_EQ(page.presetButton(0)->model().text, "0.5s (Turbo)");
    EXPECT_EQ(page.keyCap(2)->text(), "Ctrl+Alt+P");
}

// With the portal off, the live badge, copy button and QR block start hidden, and the title uses
// the primary text colour.
TEST(AlertsAndSettingsView, TheLANCardFollowsTheServerAndCopiesItsAddresses) {
    AlertsSettingsPageRig f;
    auto& page = *f.page;
    EXPECT_FALSE(page.liveBadge()->isVisibleTo(&page));
    EXPECT_FALSE(page.copyURLButton()->isVisibleTo(&page));
    EXPECT_FALSE(page.qrBlock()->isVisibleTo(&page));
    EXPECT_EQ(page.lanTitle()->color(), VexoGlassTokens::textPrimary());

    QTest::mouseClick(page.lanToggle(), Qt::LeftButton);
    f.settle();
    EXPECT_TRUE(f.model().config().lanPortalEnabled);
    // This is an ASSERT because every check below it needs a running server.
    ASSERT_TRUE(f.model().isLANPortalActive());
    EXPECT_TRUE(page.liveBadge()->isVisibleTo(&page));
    EXPECT_EQ(page.liveBadge()->model().text, "LIVE");
    EXPECT_TRUE(page.qrBlock()->isVisibleTo(&page));
    const std::string url = f.model().lanPortalURLString();
    // The address chip shows exactly the view model's URL string, which is then the reference for
    // both copies.
    EXPECT_EQ(page.addressChip()->text().toStdString(), url);

    // No settle is needed here: the clipboard write and the toast both happen during the click
    // itself.
    QTest::mouseClick(page.copyURLButton(), Qt::LeftButton);
    ASSERT_EQ(f.copied().size(), 1u);
    EXPECT_EQ(f.copied().back(), url);
    EXPECT_EQ(f.toast(), "Copied LAN monitor URL");
    // The Prometheus button copies the same URL with "/metrics" appended and shows its own toast.
    QTest::mouseClick(page.prometheusButton(), Qt::LeftButton);
    EXPECT_EQ(f.copied().back(), url + "/metrics");
    EXPECT_EQ(f.toast(), "Copied Prometheus /metrics URL");

    QTest::mouseClick(page.lanToggle(), Qt::LeftButton);
    f.settle();
    EXPECT_FALSE(f.model().isLANPortalActive());
    EXPECT_FALSE(page.liveBadge()->isVisibleTo(&page));
    EXPECT_FALSE(page.addressChip()->isVisibleTo(&page));
    EXPECT_FALSE(page.qrBlock()->isVisibleTo(&page));
    // Turning the toggle off stops the server, and the last call the fake LAN service records is
    // "stop".
    EXPECT_EQ(f.harness.lan->calls.back(), "stop");
}

TEST(AlertsAndSettingsView, AServerThatFailsToStartLeavesTheCardOffWithTheToggleOn) {
    // Refusing port 48620 makes the portal fail to start, so the request stays on in the config
    // while the card reports no running server and an error toast.
    AlertsSettingsPageRig f([](test::ViewModelHarness& harness) { harness.refusedLANPorts = {48620}; });
    auto& page = *f.page;
    QTest::mouseClick(page.lanToggle(), Qt::LeftButton);
    f.settle();
    EXPECT_TRUE(page.lanToggle()->isOn());
    EXPECT_FALSE(f.model().isLANPortalActive());
    EXPECT_FALSE(page.liveBadge()->isVisibleTo(&page));
    EXPECT_FALSE(page.qrBlock()->isVisibleTo(&page));
    EXPECT_TRUE(f.model().toastIsError());
}

// Button 0 copies the shell-quoted binary path plus " --tui", and button 5 the path plus " --watch
// 1". Button 6 copies the raw, unquoted path. Each toast reads "Copied: " followed by the argument
// or the button's caption.
TEST(AlertsAndSettingsView, CommandButtonsCopyTheToolsCommands) {
    AlertsSettingsPageRig f;
    auto& page = *f.page;
    const std::string path = page.cliBinaryPath();
    // This is an ASSERT because every expected string below is built from the path.
    ASSERT_FALSE(path.empty());
    QTest::mouseClick(page.cliButton(0), Qt::LeftButton);
    EXPECT_EQ(f.copied().back(), LANAndCLICardsPresenter::shellQuoted(path) + " --tui");
    EXPECT_EQ(f.toast(), "Copied: --tui");
    QTest::mouseClick(page.cliButton(5), Qt::LeftButton);
    EXPECT_EQ(f.copied().back(), LANAndCLICardsPresenter::shellQuoted(path) + " --watch 1");
    QTest::mouseClick(page.cliButton(6), Qt::LeftButton);
    EXPECT_EQ(f.copied().back(), path);
    EXPECT_EQ(f.toast(), "Copied: Copy CLI Path");
}

// Each of the three clicks flips one alert flag, so the checks compare against the negated
// defaultRecord values and hold whatever the defaults are.
TEST(AlertsAndSettingsView, ThresholdsWriteTheAlertSettings) {
    AlertsSettingsPageRig f;
    auto& page = *f.page;
    QTest::mouseClick(page.notificationsCheck(), Qt::LeftButton);
    QTest::mouseClick(page.soundCheck(), Qt::LeftButton);
    QTest::mouseClick(page.alertsSwitch(), Qt::LeftButton);
    f.settle();
    const auto defaults = AlertSettings::defaultRecord();
    EXPECT_EQ(f.model().config().alerts.systemNotificationsEnabled, !defaults.systemNotificationsEnabled);
    EXPECT_EQ(f.model().config().alerts.soundAlertEnabled, !defaults.soundAlertEnabled);
    EXPECT_EQ(f.model().config().alerts.alertsEnabled, !defaults.alertsEnabled);

    // The battery slider snaps to whole percents; the load slider keeps the fraction.
    auto* battery = page.thresholdSlider(Threshold::battery);
    // onChange is called directly with a fraction: 12.5 is stored as 13 and shown as "13%", so the
    // half rounds up rather than being cut to 12.
    battery->onChange(12.5);
    f.settle();
    EXPECT_EQ(f.model().config().alerts.lowBatteryPercent, 13);
    EXPECT_EQ(page.thresholdValue(Threshold::battery)->text(), "13%");
    auto* load = page.thresholdSlider(Threshold::cpuLoad);
    // The click's x comes from positionOf(85.7) cast to whole pixels, so the stored value is only
    // near 85.7, and checking it against its own trunc shows the fraction was kept.
    QTest::mouseClick(load, Qt::LeftButton, {}, QPoint(static_cast<int>(load->positionOf(85.7)), load->height() / 2));
    f.settle();
    const double stored = f.model().config().alerts.highCPUUsagePercent;
    EXPECT_NEAR(stored, 85.7, 0.5);
    EXPECT_NE(stored, std::trunc(stored));

    // Fahrenheit changes the label, not the stored Celsius.
    f.model().updateConfig([](KesraAppConfiguration& config) {
        config.temperatureUnit = TemperatureUnit::fahrenheit;
        config.alerts.highCPUTempCelsius = 90;
    });
    f.settle();
    EXPECT_EQ(page.thresholdValue(Threshold::cpuTemperature)->text(), "194°F");
    EXPECT_EQ(page.thresholdSlider(Threshold::cpuTemperature)->value(), 90);
}

TEST(AlertsAndSettingsView, TheLogListsAlertsClearsThemAndExports) {
    // Every sample gets 70 percent user and 25 percent system CPU, which the first recorded sample
    // turns into at least one alert.
    AlertsSettingsPageRig f([](test::ViewModelHarness& harness) {
        harness.shape = [](SystemKesraSnapshot& sample) {
            sample.cpu.userPercent = 70;
            sample.cpu.systemPercent = 25;
        };
    });
    auto& page = *f.page;
    // Before any sample the log has no rows, shows its empty text and hides the clear button.
    EXPECT_EQ(page.alertRowCount(), 0);
    EXPECT_TRUE(page.emptyLogText()->isVisibleTo(&page));
    EXPECT_FALSE(page.clearAlertsButton()->isVisibleTo(&page));

    f.sample();
    ASSERT_FALSE(f.model().alerts().empty());
    // The page shows one row per alert held by the model.
    EXPECT_EQ(page.alertRowCount(), static_cast<int>(f.model().alerts().size()));
    EXPECT_FALSE(page.emptyLogText()->isVisibleTo(&page));
    EXPECT_TRUE(page.clearAlertsButton()->isVisibleTo(&page));

    QTest::mouseClick(page.clearAlertsButton(), Qt::LeftButton);
    f.settle();
    EXPECT_TRUE(f.model().alerts().empty());
    EXPECT_EQ(page.alertRowCount(), 0);
    // The empty text includes the history count, so clearing alerts leaves the recorded snapshots
    // alone.
    const auto history = std::to_string(f.model().history().size());
    EXPECT_EQ(page.emptyLogText()->text().toStdString(),
              "No threshold alerts triggered in this session. Recorded " + history + " telemetry snapshots.");
    // The condition still holds: the next sample raises the alert again at once.
    f.sample();
    EXPECT_FALSE(f.model().alerts().empty());

    // The fake save dialog returns whatever answer is set when it is asked, so each export gets
    // its own path before its click.
    f.harness.saveDialog->answer = f.harness.dir / "history.csv";
    QTest::mouseClick(page.exportCSVButton(), Qt::LeftButton);
    f.harness.saveDialog->answer = f.harness.dir / "history.json";
    QTest::mouseClick(page.exportJSONButton(), Qt::LeftButton);
    f.settle();
    // Both exports asked the dialog once each, and both files exist only after settle, so the
    // writes may finish on the queue.
    ASSERT_EQ(f.harness.saveDialog->requests.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(f.harness.dir / "history.csv"));
    EXPECT_TRUE(std::filesystem::exists(f.harness.dir / "history.json"));
}

TEST(AutomationRulesCard, TheFieldsKeepARulesLimitsAndAFullListTurnsAddingOff) {
    AlertsSettingsPageRig f;
    AutomationRulesCard& card = *f.page->automationCard();
    // Each field's validator must be a KesraTextLengthValidator whose character limit equals the
    // matching rule constant.
    for (const auto& [field, limit] : {std::pair{card.nameField(), AutomationRule::nameLimit},
                                       std::pair{card.shortcutField(), AutomationActionKind::shortcutNameLimit}}) {
        const auto* validator = dynamic_cast<const KesraTextLengthValidator*>(field->validator());
        ASSERT_NE(validator, nullptr);
        EXPECT_EQ(validator->limit().characters, limit.characters);
    }
    // Typing 120 characters leaves 100 in the name field, because the validator refuses input past
    // the name limit.
    QTest::keyClicks(card.nameField(), QString(120, 'a'));
    EXPECT_EQ(card.nameField()->text(), QString(100, 'a'));
    EXPECT_FALSE(card.fullText()->isVisibleTo(f.page.get()));

    // The list is filled straight through the config up to maxRules (50, going by the message
    // checked below), which turns adding off and shows the full-list text.
    f.model().updateConfig([](KesraAppConfiguration& config) {
        for (std::size_t i = 0; i < AutomationSettings::maxRules; ++i) {
            config.automation.rules.push_back(AutomationRule::make(UUID::random(), "Rule", true,
                                                                   AutomationTriggerKind::highCPUUsage, 90, 10, 60,
                                                                   AutomationActionKind::notifyOnly()));
        }
    });
    f.settle();
    EXPECT_FALSE(card.addButton()->isEnabled());
    EXPECT_TRUE(card.fullText()->isVisibleTo(f.page.get()));
    EXPECT_EQ(card.fullText()->text(), "At most 50 automation rules can be kept; remove one to add another.");

    card.ruleDeleteButton(0)->click();  // the new rows are not laid out yet
    // One deletion turns adding back on, and the add below uses the 100-character name still in
    // the field, bringing the list back to maxRules.
    f.settle();
    EXPECT_TRUE(card.addButton()->isEnabled());
    EXPECT_FALSE(card.fullText()->isVisibleTo(f.page.get()));
    QTest::mouseClick(card.addButton(), Qt::LeftButton);
    f.settle();
    ASSERT_EQ(f.model().config().automation.rules.size(), AutomationSettings::maxRules);
    EXPECT_EQ(f.model().config().automation.rules.back().name, std::string(100, 'a'));
}

TEST(AutomationRulesCard, AddingSwitchingAndRemovingRules) {
    AlertsSettingsPageRig f;
    AutomationRulesCard& card = *f.page->automationCard();
    // At first the list is empty and the default trigger shows a threshold slider labelled 90°C,
    // while the shortcut field stays hidden.
    EXPECT_TRUE(card.emptyText()->isVisibleTo(f.page.get()));
    EXPECT_FALSE(card.eventsSection()->isVisibleTo(f.page.get()));
    EXPECT_TRUE(card.thresholdSlider()->isVisibleTo(f.page.get()));
    EXPECT_EQ(card.thresholdLabel()->text(), "90°C");
    EXPECT_FALSE(card.shortcutField()->isVisibleTo(f.page.get()));

    // A blank name is named after the trigger.
    QTest::mouseClick(card.addButton(), Qt::LeftButton);
    f.settle();
    ASSERT_EQ(f.model().config().automation.rules.size(), 1u);
    EXPECT_EQ(f.model().config().automation.rules[0].name, "CPU Temp Above (°C)");
    EXPECT_EQ(card.ruleDescription(0)->text(), "IF CPU Temp Above (°C) 90°C (20s) → Eco Mode (Hide Charts + 3s)");
    // Adding the first rule also switches automation on.
    EXPECT_TRUE(f.model().config().automation.isEnabled);

    // Battery: threshold and range follow the trigger; the shortcut action needs a name.
    card.triggerPicker()->choose(3);
    f.settle();
    EXPECT_EQ(card.editor().threshold, 20);
    EXPECT_EQ(card.thresholdSlider()->minimum(), 5);
    EXPECT_EQ(card.thresholdSlider()->maximum(), 50);
    EXPECT_EQ(card.thresholdLabel()->text(), "20%");
    // Action 5 is "Run Apple Shortcut", which shows the shortcut field.
    card.actionPicker()->choose(5);
    f.settle();
    ASSERT_TRUE(card.shortcutField()->isVisibleTo(f.page.get()));
    QTest::keyClicks(card.nameField(), "Low battery");
    // Adding with an empty shortcut name fails: the count stays at 1, an error toast appears, and
    // the typed rule name is kept.
    QTest::mouseClick(card.addButton(), Qt::LeftButton);
    f.settle();
    EXPECT_EQ(f.model().config().automation.rules.size(), 1u);
    EXPECT_TRUE(f.model().toastIsError());
    EXPECT_EQ(f.toast(), "Enter an Apple Shortcut name");
    EXPECT_EQ(card.nameField()->text(), "Low battery");
    // The blanks around " Low Power " are trimmed in the stored action; on success both fields
    // empty, but the chosen action stays.
    QTest::keyClicks(card.shortcutField(), " Low Power ");
    QTest::mouseClick(card.addButton(), Qt::LeftButton);
    f.settle();
    ASSERT_EQ(f.model().config().automation.rules.size(), 2u);
    EXPECT_EQ(f.model().config().automation.rules[1].action, AutomationActionKind::runShortcut("Low Power"));
    EXPECT_TRUE(card.nameField()->text().isEmpty());
    EXPECT_TRUE(card.shortcutField()->text().isEmpty());
    EXPECT_EQ(card.actionPicker()->model().text, "Run Apple Shortcut");

    // Thermal throttling hides the threshold.
    card.triggerPicker()->choose(4);
    f.settle();
    EXPECT_FALSE(card.thresholdSlider()->isVisibleTo(f.page.get()));

    ASSERT_EQ(card.ruleCount(), 2);
    // The row switch writes the rule's isEnabled, and deleting row 0 leaves the battery rule as
    // the only one.
    QTest::mouseClick(card.ruleSwitch(0), Qt::LeftButton);
    f.settle();
    EXPECT_FALSE(f.model().config().automation.rules[0].isEnabled);
    EXPECT_FALSE(card.ruleSwitch(0)->isOn());
    QTest::mouseClick(card.ruleDeleteButton(0), Qt::LeftButton);
    f.settle();
    ASSERT_EQ(f.model().config().automation.rules.size(), 1u);
    EXPECT_EQ(f.model().config().automation.rules[0].name, "Low battery");

    // The load button fills in more than one rule, and the master switch then turns automation
    // off.
    QTest::mouseClick(card.loadButton(), Qt::LeftButton);
    f.settle();
    EXPECT_GT(card.ruleCount(), 1);
    QTest::mouseClick(card.masterSwitch(), Qt::LeftButton);
    f.settle();
    EXPECT_FALSE(f.model().config().automation.isEnabled);
}

}  // namespace
}  // namespace vexo
