/*
 * These tests drive the thermals and power page against a view model whose samples are a fixture
 * laptop's or a bare placeholder's, then check what the headline tiles, fan, power and charge
 * cards and the sensor explorer show. They also check that clicks and keys reach the view model
 * and the harness's elevation calls. ThermalPowerPageRig overwrites each harness sample with the
 * fixture but keeps the sample's timestamp, then applies an optional edit. Page sizes and shows
 * the page and flushes its refresher. After a click that starts a command, tests drain the harness
 * queue and then refresh, because results are published through the queue and the page takes them
 * in only on flush. Refreshing before draining shows the in-flight state instead.
 */
#include <fstream>
#include <memory>

#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QtTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "VexoKesraApp/Studio/Hardware/FanControlStudioCard.hpp"
#include "VexoKesraApp/Studio/Hardware/FanCurveCanvasView.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwarePillButton.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwareStepSlider.hpp"
#include "VexoKesraApp/Studio/Hardware/MemoryStorageTile.hpp"
#include "VexoKesraApp/Studio/Hardware/PowerBatteryCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/SensorExplorerCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/SensorTileView.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalFansCardView.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalHeadlineTile.hpp"
#include "VexoKesraApp/Studio/Hardware/ThermalPowerDetailView.hpp"
#include "VexoKesraApp/Studio/Hardware/USBCAndChargeCoachCard.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/Views/KesraCapsuleBadge.hpp"
#include "VexoKesraApp/Views/KesraCheckBox.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraRefreshScheduler.hpp"
#include "VexoKesraApp/Views/KesraSwitchToggle.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraViewModelTests/ViewModelTestSupport.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {
namespace {

/// The tool's laptop fixture: one fan, a battery on battery power, the BCLM charge register
/// with charging paused, twelve sensors.
SystemKesraSnapshot fixtureLaptop() {
    // The path is built from VEXO_FIXTURES_DIR. Only the "snapshot" member is decoded, and at()
    // throws if that member is absent.
    std::ifstream file(std::string(VEXO_FIXTURES_DIR) + "/tool-outputs/laptop-json.txt");
    return JSONCoder<SystemKesraSnapshot>::decode(Json::parse(file).at("snapshot"));
}

/// A view model whose samples are the fixture laptop's (or the placeholder's when `laptop` is false).
struct ThermalPowerPageRig {
    // The shape hook is installed before make() so that samples taken while the harness starts
    // already pass through it. Without a laptop, the harness's own samples are left as they are.
    explicit ThermalPowerPageRig(bool laptop = true) {
        if (laptop) {
            const SystemKesraSnapshot scene = fixtureLaptop();
            // The scene is captured by copy, and `this` is captured so that an `edit` assigned
            // after construction still applies to the next sample.
            harness.shape = [this, scene](SystemKesraSnapshot& sample) {
                // Each sample keeps the harness's timestamp while taking the fixture's content.
                const Date stamp = sample.timestamp;
                sample = scene;
                sample.timestamp = stamp;
                // The edit runs after the overwrite, so its changes are not lost under the
                // fixture's values.
                if (edit) edit(sample);
            };
        }
        harness.make();
        // Draining here lets the view model publish its first samples before any page is built
        // from it.
        harness.queue->drain();
    }
    KesraStudioViewModel& model() { return *harness.viewModel; }
    // Takes one sample at once and drains, so an `edit` set after construction is in the view
    // model before a page reads it.
    void sample() {
        model().sampleNow();
        harness.queue->drain();
    }
    std::function<void(SystemKesraSnapshot&)> edit;
    test::ViewModelHarness harness;
};

struct Page {
    // Height is fixed at 700; the default width of 1003 is the width used for the Studio at 1240.
    // Showing, flushing and processing events give the widgets geometry and the first published
    // state before any check.
    explicit Page(KesraStudioViewModel& model, int width = 1003) : page(model) {
        page.resize(width, 700);
        page.show();
        page.refresher().flush();
        QCoreApplication::processEvents();
    }
    /// Applies what the view model published and lays the page out again.
    void refresh() {
        page.refresher().flush();
        QCoreApplication::processEvents();
    }
    ThermalPowerDetailView page;
};

TEST(ThermalPowerDetailView, IsTheThermalsTabsPage) {
    ThermalPowerPageRig fixture;
    std::unique_ptr<QWidget> page(KesraStudioPageFactory::make(KesraStudioTab::thermalsPower, fixture.model()));
    EXPECT_NE(dynamic_cast<ThermalPowerDetailView*>(page.get()), nullptr);
}

TEST(ThermalPowerDetailView, ShowsTheFixtureLaptop) {
    ThermalPowerPageRig fixture;
    Page p(fixture.model());
    auto& page = p.page;
    ASSERT_EQ(page.headlineTiles().size(), 5u);
    EXPECT_EQ(page.headlineTiles()[0]->valueLabel()->text(), "51.7°C");
    EXPECT_EQ(page.headlineTiles()[2]->valueLabel()->text(), "--");
    EXPECT_EQ(page.fansCard()->count()->text(), "1 SMC");
    ASSERT_EQ(page.fansCard()->rows().size(), 1u);
    EXPECT_EQ(page.fansCard()->rows()[0].limits->text(), "Min 1200 • Target 2400 • Max 4900 RPM");
    EXPECT_TRUE(page.fansCard()->emptyState()->isHidden());
    EXPECT_EQ(page.powerCard()->powerTiles()[3]->valueLabel()->text(), "On Battery");
    EXPECT_FALSE(page.powerCard()->batterySection()->isHidden());
    EXPECT_FALSE(page.chargeCard()->isHidden());
    EXPECT_EQ(page.chargeCard()->capabilityBadge()->model().text, "SMC BCLM");
    EXPECT_FALSE(page.chargeCard()->pausedBadge()->isHidden());
    // The count reads shown/total, so 12/12 means the default filter hides none of the fixture's
    // twelve sensors.
    EXPECT_EQ(page.sensorExplorer()->title()->text(), "Live Hardware Thermal Sensors (12/12)");
}

TEST(ThermalPowerDetailView, MachineWithoutBatteryOrFans) {
    // The placeholder sample has no battery and no fans.
    ThermalPowerPageRig fixture(false);
    Page p(fixture.model());
    auto& page = p.page;
    EXPECT_TRUE(page.chargeCard()->isHidden());
    EXPECT_TRUE(page.powerCard()->batterySection()->isHidden());
    EXPECT_EQ(page.headlineTiles()[4]->titleLabel()->text(), "Battery");
    EXPECT_EQ(page.fansCard()->count()->text(), "0 SMC");
    EXPECT_FALSE(page.fansCard()->emptyState()->isHidden());
    // No fans: nothing that writes the fans can be pressed.
    auto* card = page.fanControlCard();
    EXPECT_FALSE(card->restoreAuto()->isEnabled());
    for (auto* button : card->modeButtons()) EXPECT_FALSE(button->isEnabled());
    // The click goes to a disabled button; draining afterwards makes sure any queued command would
    // have been recorded before the calls list is checked.
    QTest::mouseClick(card->modeButtons()[1], Qt::LeftButton);
    fixture.harness.queue->drain();
    EXPECT_TRUE(fixture.harness.elevation.calls.empty());
}

TEST(ThermalPowerDetailView, FanModesReachTheElevatedTool) {
    ThermalPowerPageRig fixture;
    Page p(fixture.model());
    auto* card = p.page.fanControlCard();
    ASSERT_EQ(card->modeButtons().size(), 6u);
    EXPECT_EQ(card->modeButtons()[3]->text(), "Turbo Cool (85%)");
    EXPECT_TRUE(card->modeButtons()[0]->isSelected());
    EXPECT_TRUE(card->restoreAuto()->isActive());

    // Button 1 is Quiet. The refresh comes before the drain, so the page is checked while the
    // command is still out.
    QTest::mouseClick(card->modeButtons()[1], Qt::LeftButton);
    p.refresh();
    // The command is out: every fan button waits for it, the old message is gone.
    EXPECT_TRUE(fixture.model().isApplyingFanControl());
    EXPECT_FALSE(card->restoreAuto()->isEnabled());
    for (auto* button : card->modeButtons()) EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(card->message()->isHidden());
    fixture.harness.queue->drain();
    p.refresh();

    ASSERT_EQ(fixture.harness.elevation.calls.size(), 1u);
    EXPECT_EQ(fixture.harness.elevation.calls[0].toolPath, "/bin/true");
    // Quiet reaches the tool as a percent target of 35, passed as three separate arguments.
    EXPECT_EQ(fixture.harness.elevation.calls[0].arguments, (std::vector<std::string>{"--set-fan", "percent", "35"}));
    EXPECT_EQ(fixture.model().config().fanControl.mode, FanControlMode::quiet);
    EXPECT_TRUE(card->modeButtons()[1]->isSelected());
    EXPECT_FALSE(card->restoreAuto()->isActive());
    EXPECT_TRUE(card->restoreAuto()->isEnabled());
    EXPECT_FALSE(card->message()->isHidden());
    EXPECT_EQ(card->message()->text(), "Fan target applied: Quiet (35%) (35%)");

    // Restore auto is enabled again once the mode is no longer auto; it sends only "auto" and
    // stores auto_.
    QTest::mouseClick(card->restoreAuto(), Qt::LeftButton);
    fixture.harness.queue->drain();
    ASSERT_EQ(fixture.harness.elevation.calls.size(), 2u);
    EXPECT_EQ(fixture.harness.elevation.calls[1].arguments, (std::vector<std::string>{"--set-fan", "auto"}));
    EXPECT_EQ(fixture.model().config().fanControl.mode, FanControlMode::auto_);
}

TEST(ThermalPowerDetailView, FanModeLabelsTooLongForTheirShareRunOnToASecondLineInAnEvenRow) {
    struct Case {
        VexoLanguage language;
        int pageWidth;  // 683: the Studio at 880 points; 1003: at 1240
        bool twoLines;
    };
    const Case cases[] = {{VexoLanguage::en, 683, true},
                          {VexoLanguage::tr, 683, true},
                          {VexoLanguage::en, 1003, false},
                          {VexoLanguage::tr, 1003, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language == VexoLanguage::tr ? "tr " : "en ") + std::to_string(c.pageWidth));
        // Each case builds a new rig and page, so the language and width of one case cannot carry
        // into the next.
        ThermalPowerPageRig fixture;
        fixture.model().setLanguage(c.language);
        Page p(fixture.model(), c.pageWidth);
        const auto& buttons = p.page.fanControlCard()->modeButtons();
        ASSERT_EQ(buttons.size(), 6u);
        // The preferred height of button 1 is taken as the one-line height for comparing the
        // others.
        const int oneLine = buttons[1]->sizeHint().height();
        for (const HardwarePillButton* button : buttons) {
            SCOPED_TRACE(button->text().toStdString());
            // One share each, all as tall as the tallest label needs, and every label whole.
            EXPECT_NEAR(button->width(), buttons[0]->width(), 1);
            EXPECT_EQ(button->height(), buttons[0]->height());
            // The height needed at the actual width must fit in the button, so no label is clipped
            // even when it wraps.
            EXPECT_LE(button->heightForWidth(button->width()), button->height());
        }
        if (c.twoLines) {
            // At 683 the last label needs more than its share, which forces the wrap the next
            // check measures.
            EXPECT_LT(buttons[5]->width(), buttons[5]->sizeHint().width())
                << "\"Custom Temp Curve\" is wider than its share";
            // Two lines must exceed the one-line height by more than 8.
            EXPECT_GT(buttons[5]->height(), oneLine + 8);
        } else {
            EXPECT_EQ(buttons[5]->height(), oneLine);
        }
    }
}

TEST(ThermalPowerDetailView, CustomCurveOnlyStoresTheModeUntilApplied) {
    ThermalPowerPageRig fixture;
    Page p(fixture.model());
    auto* card = p.page.fanControlCard();
    EXPECT_TRUE(card->editor()->isHidden());

    // Button 5 is the custom curve mode. Choosing it stores the mode and opens the editor, with no
    // command sent and no apply in progress.
    QTest::mouseClick(card->modeButtons()[5], Qt::LeftButton);
    p.refresh();
    EXPECT_EQ(fixture.model().config().fanControl.mode, FanControlMode::customCurve);
    EXPECT_FALSE(fixture.model().isApplyingFanControl());
    EXPECT_TRUE(fixture.harness.elevation.calls.empty());
    EXPECT_FALSE(card->editor()->isHidden());
    ASSERT_EQ(card->curveRows().size(), 4u);
    EXPECT_EQ(card->curveRows()[0].temperature->text(), "45°C");
    EXPECT_EQ(card->curveRows()[3].percent->text(), "100%");
    // 51.7 °C on the default curve (45 → 25, 65 → 50): 33.375 %.
    EXPECT_EQ(card->liveLine()->text(), "Live Curve Target at 52°C → 33% Fan");

    // The sliders store the curve in steps of 5 within 15…100 and touch no fan.
    auto* slider = card->curveRows()[1].slider;
    slider->setFocus();
    // One step right moves point 1 from 50 to 55. End then goes to the top of 100 and Home to the
    // bottom of 15; point 0 stays at 25 throughout.
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(fixture.model().config().fanControl.curvePoints[1].fanPercent, 55);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(fixture.model().config().fanControl.curvePoints[1].fanPercent, 100);
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(fixture.model().config().fanControl.curvePoints[1].fanPercent, 15);
    EXPECT_EQ(fixture.model().config().fanControl.curvePoints[0].fanPercent, 25);
    p.refresh();
    EXPECT_EQ(card->curveRows()[1].percent->text(), "15%");
    EXPECT_TRUE(fixture.harness.elevation.calls.empty());

    // Apply sends the target the live line shows.
    const double shown = fixture.model().fanTargetPercent(FanControlMode::customCurve).value();
    QTest::mouseClick(card->applyButton(), Qt::LeftButton);
    fixture.harness.queue->drain();
    ASSERT_EQ(fixture.harness.elevation.calls.size(), 1u);
    EXPECT_EQ(fixture.harness.elevation.calls[0].arguments,
              (std::vector<std::string>{"--set-fan", "percent", CLocaleFormat::roundedInteger(shown)}));

    // Any other mode closes the editor once stored.
    QTest::mouseClick(card->modeButtons()[2], Qt::LeftButton);
    fixture.harness.queue->drain();
    p.refresh();
    EXPECT_TRUE(card->editor()->isHidden());
}

TEST(ThermalPowerDetailView, ChargeCommandsGoThroughTheViewModel) {
    ThermalPowerPageRig fixture;
    Page p(fixture.model());
    auto* card = p.page.chargeCard();
    EXPECT_FALSE(card->limiterControls()->isHidden());
    EXPECT_TRUE(card->guardSwitch()->isEnabled());
    EXPECT_EQ(card->topUpButton()->label().text, "Top-Up 100%");

    // The refresh comes before the drain: while the pause command is out, pause and resume are
    // disabled but top-up stays enabled.
    QTest::mouseClick(card->pauseButton(), Qt::LeftButton);
    p.refresh();
    EXPECT_TRUE(fixture.model().isApplyingChargeControl());
    EXPECT_FALSE(card->pauseButton()->isEnabled());
    EXPECT_FALSE(card->resumeButton()->isEnabled());
    EXPECT_TRUE(card->topUpButton()->isEnabled());
    fixture.harness.queue->drain();
    p.refresh();
    EXPECT_FALSE(fixture.model().isApplyingChargeControl());
    EXPECT_TRUE(card->pauseButton()->isEnabled());
    ASSERT_TRUE(fixture.model().lastChargeControlMessage());
    // The card shows exactly the message the view model stored for the finished command.
    EXPECT_EQ(card->message()->text().toStdString(), *fixture.model().lastChargeControlMessage());

    // Top-up flips the stored flag (and, with charging paused by the register, resumes it).
    QTest::mouseClick(card->topUpButton(), Qt::LeftButton);
    fixture.harness.queue->drain();
    p.refresh();
    EXPECT_TRUE(fixture.model().config().chargeLimit.topUpToFullActive);
    EXPECT_EQ(card->topUpButton()->label().text, "Top-Up Active (100%)");
    EXPECT_TRUE(card->topUpButton()->isActive());

    // Switches, slider and heat guard write the configuration.
    QTest::mouseClick(card->guardSwitch(), Qt::LeftButton);
    // The heat flag is read after its click, and after the refresh the checkbox must agree with
    // it, whichever way the click left it.
    QTest::mouseClick(card->heatGuard(), Qt::LeftButton);
    const bool heat = fixture.model().config().chargeLimit.heatProtectionEnabled;
    EXPECT_TRUE(fixture.model().config().chargeLimit.isEnabled);
    card->limitSlider()->setFocus();
    // Home moves the limit slider to its lowest value, which is stored as 55; the sailing line
    // then ends at that limit.
    QTest::keyClick(card->limitSlider(), Qt::Key_Home);
    EXPECT_EQ(fixture.model().config().chargeLimit.limitPercent, 55);
    p.refresh();
    EXPECT_EQ(card->heatGuard()->isChecked(), heat);
    EXPECT_EQ(card->limitText()->text(), "Limit 55%");
    EXPECT_EQ(card->sailing()->text().toStdString(),
              "Sailing: " + std::to_string(fixture.model().config().chargeLimit.sailingResumePercent()) + "%–55%");

    // The coach target is shown exactly when coaching is enabled, both before and after the switch
    // flips it.
    EXPECT_TRUE(card->coachTarget()->isHidden() == !fixture.model().config().chargeCoach.isEnabled);
    QTest::mouseClick(card->coachSwitch(), Qt::LeftButton);
    p.refresh();
    EXPECT_EQ(card->coachTarget()->isHidden(), !fixture.model().config().chargeCoach.isEnabled);
}

TEST(ThermalPowerDetailView, CoachOnlyMachineHidesTheLimiterControls) {
    ThermalPowerPageRig fixture;
    // The edit is set after the rig is built and takes effect on the explicit sample below. It
    // turns the fixture into a coach-only machine whose charging is not paused.
    fixture.edit = [](SystemKesraSnapshot& sample) {
        sample.batteryCells.chargeControlCapability = ChargeControlCapability::coachOnly;
        sample.batteryCells.hardwareChargingPaused = false;
    };
    // Sampling before the page exists means the page's first flush already shows the coach-only
    // state.
    fixture.sample();
    Page p(fixture.model());
    auto* card = p.page.chargeCard();
    EXPECT_EQ(card->capabilityBadge()->model().text, "Coach Only");
    EXPECT_FALSE(card->guardSwitch()->isEnabled());
    EXPECT_TRUE(card->limiterControls()->isHidden());
    EXPECT_TRUE(card->pausedBadge()->isHidden());
}

TEST(ThermalPowerDetailView, SensorExplorerWritesTheFilterAndPins) {
    ThermalPowerPageRig fixture;
    Page p(fixture.model());
    auto* explorer = p.page.sensorExplorer();
    EXPECT_TRUE(explorer->isHeaderInOneRow());
    EXPECT_TRUE(explorer->title()->isVisible());
    EXPECT_GT(explorer->title()->height(), 10);
    EXPECT_GT(explorer->searchField()->height(), 10);
    ASSERT_EQ(explorer->pills().size(), 8u);
    EXPECT_TRUE(explorer->pills()[0]->isSelected());
    EXPECT_EQ(explorer->pills()[0]->text(), "All (12)");
    EXPECT_TRUE(explorer->pills()[2]->isHidden());  // no GPU sensor on the laptop
    EXPECT_EQ(explorer->tiles().size(), 12u);

    QTest::mouseClick(explorer->pills()[4], Qt::LeftButton);  // SSD / NAND
    p.refresh();
    EXPECT_EQ(fixture.model().selectedSensorCategory(), ThermalSensorCategory::storage);
    EXPECT_EQ(explorer->title()->text(), "Live Hardware Thermal Sensors (2/12)");
    EXPECT_TRUE(explorer->pills()[4]->isSelected());

    QTest::mouseClick(explorer->pills()[0], Qt::LeftButton);
    explorer->searchField()->setFocus();
    // Typed text is written to the view model's query, and the field keeps it after the refresh.
    QTest::keyClicks(explorer->searchField(), "tc0");
    p.refresh();
    EXPECT_EQ(fixture.model().sensorSearchQuery(), "tc0");
    EXPECT_EQ(explorer->searchField()->text(), "tc0");
    ASSERT_EQ(explorer->tiles().size(), 3u);  // TC01, TC0D, TC00 by key
    EXPECT_EQ(explorer->tiles()[0]->model().name, "CPU Core (01)");

    // Pinning the coolest moves it to the top and outlines it.
    const std::string coolest = explorer->tiles()[2]->model().id;
    QTest::mouseClick(explorer->tiles()[2]->pinButton(), Qt::LeftButton);
    p.refresh();
    // Only the newly pinned sensor is stored; the fixture starts with no pinned IDs.
    EXPECT_EQ(fixture.model().config().hud.pinnedSensorIDs, std::vector<std::string>{coolest});
    EXPECT_EQ(explorer->tiles()[0]->model().id, coolest);
    EXPECT_TRUE(explorer->tiles()[0]->model().isPinned);
    EXPECT_EQ(explorer->tiles()[0]->pinButton()->model().symbolName, "pin.fill");
}

}  // namespace
}  // namespace vexo
