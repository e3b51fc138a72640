/*
 * Tests the suite quick-actions strip, which offers chips that send commands to sibling
 * applications. VexoSuiteQuickActionsPresenter::present decides which chips appear, in what order
 * and with what look and road. It works from the host, the available siblings, the memory summary,
 * the halt status, the language and the compact form. executeOutcome turns a bus result into the
 * feedback shown. The strip widget sends each press either through the bus's execute call, or by
 * writing a pending command file to the target and then waking or starting it. Either way it
 * reports one VexoPanelFeedback to the host. StripHarness pairs a strip with test::FakeSuite,
 * whose installs, running apps, workspace and bus are inspected after each press.
 */
#include <thread>

#include <QTest>

#include <gtest/gtest.h>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/Panels/VexoSuiteActionChip.hpp"
#include "VexoKit/UI/Panels/VexoSuiteQuickActionsStrip.hpp"
#include "VexoKitUIViewTests/SuitePanelTestSupport.hpp"

namespace vexo {
namespace {

using QuickActionsPresenter = VexoSuiteQuickActionsPresenter;
using Kind = VexoSuiteCommandKind;
using App = VexoSuiteApp;

// Reduces a model to its chip kinds so a whole order compares in one expectation.
std::vector<Kind> kinds(const QuickActionsPresenter::Model& model) {
    std::vector<Kind> result;
    for (const auto& chip : model.chips) result.push_back(chip.kind);
    return result;
}

// An availability predicate; the set is moved into the closure so it outlives the call.
std::function<bool(App)> availableOnly(std::set<App> apps) {
    return [apps = std::move(apps)](App app) { return apps.count(app) > 0; };
}

// A halt status that differs from the default only in its problematic count, which sets the Kill
// Frozen badge.
VexoHaltLiveStatus haltWith(std::int64_t problematic) {
    VexoHaltLiveStatus status;
    status.problematicCount = problematic;
    return status;
}

TEST(VexoSuiteQuickActionsPresenter, ChipsFollowTheHostTheSiblingsFoundAndTheForm) {
    const auto frozen = test::summaryWith([](auto& s) { s.frozenAppCount = 3; });
    const auto calm = test::summaryWith([](auto&) {});
    struct Case {
        const char* name;
        App host;
        std::set<App> available;
        bool compact;
        std::optional<VexoVirtualMemorySummary> summary;
        std::optional<VexoHaltLiveStatus> halt;
        std::vector<Kind> expected;
    };
    // Rules the cases trace: the host's own chips never show. VexoMemra gives offload, then thaw
    // when the summary has frozen apps, then disk lab. VexoHalt gives kill frozen, crosshair,
    // quick HUD, then 24h analytics. VexoKesra gives HUD, then thermals. Siblings come in that
    // order. The compact form drops disk lab, analytics and thermals, and shows no title.
    const Case cases[] = {
        {"no sibling", App::vexoKesra, {}, false, calm, std::nullopt, {}},
        {"only the host itself", App::vexoKesra, {App::vexoKesra}, false, calm, std::nullopt, {}},
        {"both siblings, compact", App::vexoKesra, {App::vexoMemra, App::vexoHalt}, true, calm, haltWith(0),
         {Kind::memraSmartOffload, Kind::haltAllFrozen, Kind::haltOpenCrosshair, Kind::haltToggleQuickHUD}},
        {"both siblings, full", App::vexoKesra, {App::vexoMemra, App::vexoHalt, App::vexoKesra}, false, calm,
         std::nullopt,
         {Kind::memraSmartOffload, Kind::memraOpenDiskLab, Kind::haltAllFrozen, Kind::haltOpenCrosshair,
          Kind::haltToggleQuickHUD, Kind::haltOpenAnalytics24h}},
        {"frozen apps add thaw after offload", App::vexoKesra, {App::vexoMemra, App::vexoHalt}, false, frozen,
         haltWith(2),
         {Kind::memraSmartOffload, Kind::memraThawAll, Kind::memraOpenDiskLab, Kind::haltAllFrozen,
          Kind::haltOpenCrosshair, Kind::haltToggleQuickHUD, Kind::haltOpenAnalytics24h}},
        {"thaw in the compact row too", App::vexoKesra, {App::vexoMemra}, true, frozen, std::nullopt,
         {Kind::memraSmartOffload, Kind::memraThawAll}},
        {"no summary: no thaw", App::vexoKesra, {App::vexoMemra}, false, std::nullopt, std::nullopt,
         {Kind::memraSmartOffload, Kind::memraOpenDiskLab}},
        {"only the frozen-app killer", App::vexoKesra, {App::vexoHalt}, true, calm, std::nullopt,
         {Kind::haltAllFrozen, Kind::haltOpenCrosshair, Kind::haltToggleQuickHUD}},
        {"hosted by VexoMemra", App::vexoMemra, {App::vexoMemra, App::vexoHalt, App::vexoKesra}, false, frozen,
         std::nullopt,
         {Kind::haltAllFrozen, Kind::haltOpenCrosshair, Kind::haltToggleQuickHUD, Kind::haltOpenAnalytics24h,
          Kind::kesraToggleHUD, Kind::kesraOpenThermalsPower}},
        {"hosted by VexoHalt, compact", App::vexoHalt, {App::vexoMemra, App::vexoHalt, App::vexoKesra}, true, calm,
         std::nullopt, {Kind::memraSmartOffload, Kind::kesraToggleHUD}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = QuickActionsPresenter::present(c.host, c.summary, c.halt, VexoLanguage::en, c.compact,
                                                          availableOnly(c.available));
        EXPECT_EQ(kinds(model), c.expected);
        EXPECT_EQ(model.isEmpty, c.expected.empty());
        // The title is empty when the row is compact or has no chips.
        EXPECT_EQ(model.title.toStdString(), c.compact || c.expected.empty() ? "" : "Suite Actions");
        EXPECT_EQ(model.metrics,
                  c.compact ? QuickActionsPresenter::compactMetrics : QuickActionsPresenter::fullMetrics);
    }
}

TEST(VexoSuiteQuickActionsPresenter, EveryChipHasItsLabelsSymbolTintAndRoad) {
    // One colour per sibling: violet for VexoMemra, rose for VexoHalt and cyan for VexoKesra. Thaw
    // and kill use the warning and danger tokens instead.
    const QColor violet(169, 139, 255), rose(255, 107, 129), cyan(56, 232, 255);
    struct Case {
        Kind kind;
        const char* en;
        const char* tr;
        const char* symbol;
        QColor tint;
        QuickActionsPresenter::Road road;
        bool activates;
        const char* successEN;
    };
    // The headless commands use the execute road and the rest use the file road. activatesTarget
    // is set for the three chips that open a window in the target: disk lab, 24h analytics and
    // thermals. The counts in titles come from the summary's 3 frozen apps and the status's 2
    // problematic ones.
    const Case cases[] = {
        {Kind::memraSmartOffload, "Smart RAM Offload", "Akıllı RAM Aç", "bolt.fill", violet,
         QuickActionsPresenter::Road::execute, false, "Sent Smart RAM Offload to VexoMemra"},
        {Kind::memraThawAll, "Thaw Apps (3)", "Donukları Uyandır (3)", "sun.max.fill", VexoGlassTokens::warning(),
         QuickActionsPresenter::Road::execute, false, "Sent Thaw All command to VexoMemra"},
        {Kind::memraOpenDiskLab, "Virtual Disk Lab", "Sanal Disk Lab", "externaldrive.badge.timemachine", violet,
         QuickActionsPresenter::Road::file, true, "Opening VexoMemra Virtual Disk Lab"},
        {Kind::haltAllFrozen, "Kill Frozen (2)", "Donmuşları Öldür (2)", "xmark.octagon.fill",
         VexoGlassTokens::danger(), QuickActionsPresenter::Road::execute, false,
         "Sent Kill All Frozen command to VexoHalt"},
        {Kind::haltOpenCrosshair, "Target Window", "Pencere Hedefle", "scope", rose, QuickActionsPresenter::Road::file,
         false, "VexoHalt window targeter activated"},
        {Kind::haltToggleQuickHUD, "Quick Kill HUD", "Hızlı Öldür HUD", "bolt.circle.fill", rose,
         QuickActionsPresenter::Road::file, false, "Toggled VexoHalt Quick HUD"},
        {Kind::haltOpenAnalytics24h, "24h Usage", "24s Analiz", "chart.bar.xaxis", rose,
         QuickActionsPresenter::Road::file, true, "Opening VexoHalt 24h Analytics"},
        {Kind::kesraToggleHUD, "Kesra HUD", "Kesra HUD", "rectangle.inset.topright.filled", cyan,
         QuickActionsPresenter::Road::file, false, "Toggled VexoKesra Floating HUD"},
        {Kind::kesraOpenThermalsPower, "Thermals & Fan", "Sıcaklık & Fan", "thermometer.medium", cyan,
         QuickActionsPresenter::Road::file, true, "Opening VexoKesra Thermals & Power"},
    };
    const auto summary = test::summaryWith([](auto& s) { s.frozenAppCount = 3; });
    const auto everything = availableOnly({App::vexoMemra, App::vexoHalt, App::vexoKesra});
    // Hosted by another application so that all nine chips show.
    const auto en =
        QuickActionsPresenter::present(App::vexoWeft, summary, haltWith(2), VexoLanguage::en, false, everything);
    const auto tr =
        QuickActionsPresenter::present(App::vexoWeft, summary, haltWith(2), VexoLanguage::tr, false, everything);
    // Nine chips: all of each sibling's full-form set, because the host is none of them.
    ASSERT_EQ(en.chips.size(), std::size(cases));
    EXPECT_EQ(tr.title.toStdString(), "Suite Hızlı İşlemler");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(rawValue(c.kind));
        const auto& chip = en.chips[i];
        EXPECT_EQ(chip.kind, c.kind);
        EXPECT_EQ(chip.title.toStdString(), c.en);
        EXPECT_EQ(tr.chips[i].title.toStdString(), c.tr);
        EXPECT_EQ(chip.symbolName.toStdString(), c.symbol);
        EXPECT_EQ(chip.tint, c.tint);
        EXPECT_EQ(chip.road, c.road);
        EXPECT_EQ(chip.activatesTarget, c.activates);
        EXPECT_EQ(chip.successText, c.successEN);
        EXPECT_FALSE(chip.helpText.isEmpty());
        // Help text exists in both languages and differs between them.
        EXPECT_NE(tr.chips[i].helpText, chip.helpText);
    }
    EXPECT_EQ(en.chips[4].helpText.toStdString(), "Activate VexoHalt crosshair to click-kill any frozen window");
    EXPECT_EQ(tr.chips[0].successText, "VexoMemra Akıllı RAM Açma tetiklendi");
}

TEST(VexoSuiteQuickActionsPresenter, OnlyKillFrozenWithProblemsIsEmphasized) {
    const auto everything = availableOnly({App::vexoMemra, App::vexoHalt});
    struct Case {
        std::optional<VexoHaltLiveStatus> halt;
        const char* title;
        bool emphasized;
    };
    // Kill Frozen is emphasized only with a positive problematic count. Both nullopt and 0 read
    // plain, with no count.
    const Case cases[] = {{std::nullopt, "Kill Frozen", false}, {haltWith(0), "Kill Frozen", false},
                          {haltWith(2), "Kill Frozen (2)", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto model =
            QuickActionsPresenter::present(App::vexoKesra, std::nullopt, c.halt, VexoLanguage::en, true, everything);
        // Index 1, because the compact row with both siblings and no summary is offload, kill
        // frozen, crosshair, quick HUD.
        const auto& kill = model.chips[1];
        EXPECT_EQ(kill.title.toStdString(), c.title);
        EXPECT_EQ(kill.emphasized, c.emphasized);
        EXPECT_DOUBLE_EQ(kill.fillOpacity, c.emphasized ? 0.30 : 0.14);
        EXPECT_DOUBLE_EQ(kill.borderOpacity, c.emphasized ? 0.65 : 0.32);
        EXPECT_EQ(kill.foreground, c.emphasized ? QColor(Qt::white) : VexoGlassTokens::danger());
        for (const auto& other : model.chips) {
            if (other.kind != Kind::haltAllFrozen) {
                EXPECT_FALSE(other.emphasized);
            }
        }
    }
}

TEST(VexoSuiteQuickActionsPresenter, ExecuteResultsReadAsTheyEnded) {
    const auto everything = availableOnly({App::vexoMemra, App::vexoHalt});
    const auto model =
        QuickActionsPresenter::present(App::vexoKesra, std::nullopt, std::nullopt, VexoLanguage::en, true, everything);
    const auto& offload = model.chips[0];
    const auto& kill = model.chips[1];
    // Builds a result with exit status 0 on success and 1 otherwise; the unavailable transport and
    // empty fields keep the cases on success and summary.
    const auto result = [](bool succeeded, std::string summary) {
        return VexoSuiteCommandResult{succeeded, succeeded ? 0 : 1, {}, {}, VexoSuiteCommandTransport::unavailable(),
                                      std::move(summary)};
    };
    struct Case {
        const char* name;
        VexoSuiteCommandResult result;
        const QuickActionsPresenter::Chip* chip;
        VexoLanguage language;
        VexoPanelFeedback expected;
    };
    // A non-empty summary from the bus is shown as it is. An empty one falls back to the chip's
    // success text on success, or to a per-target CLI message on failure. Failures carry isError.
    const Case cases[] = {
        {"success, no summary", result(true, ""), &offload, VexoLanguage::en,
         {"Sent Smart RAM Offload to VexoMemra", false}},
        {"success with the bus's summary", result(true, "Sent memraSmartOffload silently to running VexoMemra."),
         &offload, VexoLanguage::en, {"Sent memraSmartOffload silently to running VexoMemra.", false}},
        {"failure with the bus's summary", result(false, "VexoHalt CLI not found and app is not running in background."),
         &kill, VexoLanguage::en, {"VexoHalt CLI not found and app is not running in background.", true}},
        {"failure, no summary", result(false, ""), &kill, VexoLanguage::en, {"VexoHalt CLI is unavailable", true}},
        {"failure, no summary, Turkish", result(false, ""), &offload, VexoLanguage::tr,
         {"VexoMemra CLI bulunamadı", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuickActionsPresenter::executeOutcome(c.result, *c.chip, c.language), c.expected);
    }
    // A success reported in the strip's own language keeps the chip's text in that language.
    const auto tr =
        QuickActionsPresenter::present(App::vexoKesra, std::nullopt, std::nullopt, VexoLanguage::tr, true, everything);
    // The Turkish model's chip supplies Turkish success text.
    EXPECT_EQ(QuickActionsPresenter::executeOutcome(result(true, ""), tr.chips[1], VexoLanguage::tr).text,
              "VexoHalt'e donmuş uygulamaları öldürme komutu gönderildi");
}

/// A strip hosted by VexoKesra over a fake suite, recording what it reports.
struct StripHarness {
    // suite and reports are declared before strip, so both exist when the body builds the strip
    // from suite.siblings().
    explicit StripHarness(bool compact = false, App host = App::vexoKesra) {
        strip = std::make_unique<VexoSuiteQuickActionsStrip>(
            host, test::summaryWith([](auto& s) { s.frozenAppCount = 1; }), haltWith(0), VexoLanguage::en, compact,
            [this](const VexoPanelFeedback& feedback) { reports.push_back(feedback); }, suite.siblings());
    }

    // Refreshes first, so the chips reflect installs and tools added after construction. Returns
    // null when the kind is not shown.
    VexoSuiteActionChip* chip(Kind kind) {
        strip->refresh();
        for (auto* chip : strip->chips()) {
            if (chip->chip().kind == kind) return chip;
        }
        return nullptr;
    }
    // The chip is sized to its hint so that the centre point used for the click lies inside it.
    void press(Kind kind) {
        auto* button = chip(kind);
        ASSERT_NE(button, nullptr) << rawValue(kind);
        button->resize(button->sizeHint());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    test::FakeSuite suite;
    std::vector<VexoPanelFeedback> reports;
    std::unique_ptr<VexoSuiteQuickActionsStrip> strip;
};

TEST(VexoSuiteQuickActionsStrip, TheFileRoadWritesTheTargetsPendingCommandAndWakesIt) {
    struct Case {
        const char* name;
        Kind kind;
        App target;
        bool installed;
        bool running;
        const char* file;
        const char* notification;  // empty: none
        std::size_t activations;
        std::size_t opens;
        VexoPanelFeedback expected;
    };
    // A running target is woken by a posted notification and never started. An installed but
    // stopped target is started through the workspace, with no notification. Only the chips that
    // open a window also raise a running target, and every case writes to the target's own pending
    // file.
    const Case cases[] = {
        {"overlay chip, running target", Kind::haltOpenCrosshair, App::vexoHalt, true, true, "vexohalt-cmd.json",
         "com.morvane.suite.command.vexohalt", 0, 0, {"VexoHalt window targeter activated", false}},
        {"open-UI chip, running target is raised", Kind::haltOpenAnalytics24h, App::vexoHalt, false, true,
         "vexohalt-cmd.json", "com.morvane.suite.command.vexohalt", 1, 0, {"Opening VexoHalt 24h Analytics", false}},
        {"overlay chip, installed target is started", Kind::haltToggleQuickHUD, App::vexoHalt, true, false,
         "vexohalt-cmd.json", "", 0, 1, {"Toggled VexoHalt Quick HUD", false}},
        {"open-UI chip, installed target is started", Kind::memraOpenDiskLab, App::vexoMemra, true, false,
         "vexomemra-cmd.json", "", 0, 1, {"Opening VexoMemra Virtual Disk Lab", false}},
        {"open-UI chip to VexoMemra, running", Kind::memraOpenDiskLab, App::vexoMemra, true, true,
         "vexomemra-cmd.json", "com.morvane.suite.command.vexomemra", 1, 0, {"Opening VexoMemra Virtual Disk Lab", false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StripHarness harness;
        harness.suite.giveTool(App::vexoMemra);
        harness.suite.giveTool(App::vexoHalt);
        // giveTool alone does not count as installed; the file road needs the target installed or
        // running.
        if (c.installed) harness.suite.install(c.target);
        if (c.running) harness.suite.run(c.target);
        harness.press(c.kind);

        const auto text = harness.suite.pendingFileText(c.target);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(harness.suite.bus.pendingFile(c.target), harness.suite.commandsDirectory() / c.file);
        // The written file decodes to an envelope from the host to the target, with no pid, name
        // or payload, stamped within five seconds of now.
        const auto envelope = VexoSuiteCommandBus::decode(*text);
        ASSERT_TRUE(envelope.has_value());
        EXPECT_EQ(envelope->sourceApp, App::vexoKesra);
        EXPECT_EQ(envelope->targetApp, c.target);
        EXPECT_EQ(envelope->kind, c.kind);
        EXPECT_FALSE(envelope->targetPID || envelope->targetName || envelope->payload);
        EXPECT_LT(std::chrono::abs(envelope->timestamp - std::chrono::system_clock::now()), std::chrono::seconds(5));

        const std::vector<std::string> expectedPosts =
            std::string(c.notification).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notification};
        EXPECT_EQ(harness.suite.postedNames(), expectedPosts);
        EXPECT_EQ(harness.suite.workspace.activated.size(), c.activations);
        EXPECT_EQ(harness.suite.workspace.opened.size(), c.opens);
        EXPECT_EQ(harness.reports, (std::vector<VexoPanelFeedback>{c.expected}));
        // The file road never goes through execute.
        EXPECT_TRUE(harness.suite.executeCalls.empty());
    }
}

TEST(VexoSuiteQuickActionsStrip, TheFileRoadReportsEachFailureAsAnErrorWithItsReason) {
    {
        SCOPED_TRACE("tool only: not installed, nothing written");
        StripHarness harness;
        harness.suite.giveTool(App::vexoHalt);
        harness.press(Kind::haltOpenCrosshair);
        EXPECT_FALSE(harness.suite.pendingFileText(App::vexoHalt));
        EXPECT_EQ(harness.reports, (std::vector<VexoPanelFeedback>{{"VexoHalt is not installed", true}}));
    }
    {
        SCOPED_TRACE("the commands folder cannot be made: a write error, not 'not installed'");
        StripHarness harness;
        harness.suite.install(App::vexoHalt);
        harness.suite.run(App::vexoHalt);
        // A plain file where the commands folder should be makes the folder impossible to create,
        // so the error names that path and nothing is posted.
        std::filesystem::create_directories(harness.suite.commandsDirectory().parent_path());
        std::ofstream(harness.suite.commandsDirectory()) << "in the way";
        harness.press(Kind::haltToggleQuickHUD);
        ASSERT_EQ(harness.reports.size(), 1u);
        EXPECT_TRUE(harness.reports[0].isError);
        EXPECT_EQ(harness.reports[0].text,
                  "Could not write the VexoHalt command to " + harness.suite.commandsDirectory().string());
        EXPECT_TRUE(harness.suite.postedNames().empty());
    }
    {
        SCOPED_TRACE("the bundle does not start: one pending file stays for the bus to expire");
        StripHarness harness;
        harness.suite.install(App::vexoHalt);
        // Starting fails after the file is written, so the file stays and the report is the start
        // error.
        harness.suite.workspace.openSucceeds = false;
        harness.press(Kind::haltOpenAnalytics24h);
        EXPECT_EQ(harness.reports, (std::vector<VexoPanelFeedback>{{"VexoHalt could not be started", true}}));
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(harness.suite.commandsDirectory())) {
            ++files;
        }
        EXPECT_EQ(files, 1u);
    }
    {
        SCOPED_TRACE("Turkish");
        StripHarness harness;
        harness.suite.giveTool(App::vexoHalt);
        // Changing language after construction changes the failure text.
        harness.strip->setLanguage(VexoLanguage::tr);
        harness.press(Kind::haltToggleQuickHUD);
        EXPECT_EQ(harness.reports, (std::vector<VexoPanelFeedback>{{"VexoHalt kurulu değil", true}}));
    }
}

// Each press writes a fresh id to the same per-target file, so the second replaces the first and
// one file remains; both presses still post.
TEST(VexoSuiteQuickActionsStrip, TwoQuickPressesLeaveTheSecondCommandPending) {
    StripHarness harness;
    harness.suite.install(App::vexoHalt);
    harness.suite.run(App::vexoHalt);
    harness.press(Kind::haltOpenCrosshair);
    const auto first = VexoSuiteCommandBus::decode(*harness.suite.pendingFileText(App::vexoHalt));
    harness.press(Kind::haltOpenCrosshair);
    const auto second = VexoSuiteCommandBus::decode(*harness.suite.pendingFileText(App::vexoHalt));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(harness.suite.postedNames(),
              (std::vector<std::string>{"com.morvane.suite.command.vexohalt", "com.morvane.suite.command.vexohalt"}));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(harness.suite.commandsDirectory())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(VexoSuiteQuickActionsStrip, HeadlessChipsGoThroughExecuteAndReportOnTheMainThread) {
    StripHarness harness;
    harness.suite.giveTool(App::vexoMemra);
    harness.suite.giveTool(App::vexoHalt);
    // Completions are held, so the three execute calls are recorded before any result arrives and
    // nothing is reported yet.
    harness.suite.holdCompletions = true;
    harness.press(Kind::memraSmartOffload);
    harness.press(Kind::memraThawAll);
    harness.press(Kind::haltAllFrozen);
    ASSERT_EQ(harness.suite.executeCalls.size(), 3u);
    EXPECT_EQ(harness.suite.executeCalls[0].kind, Kind::memraSmartOffload);
    EXPECT_EQ(harness.suite.executeCalls[0].from, App::vexoKesra);
    EXPECT_EQ(harness.suite.executeCalls[0].to, App::vexoMemra);
    EXPECT_EQ(harness.suite.executeCalls[1].kind, Kind::memraThawAll);
    EXPECT_EQ(harness.suite.executeCalls[2].to, App::vexoHalt);
    EXPECT_TRUE(harness.reports.empty());
    // Execute-road chips write no pending file.
    EXPECT_FALSE(harness.suite.pendingFileText(App::vexoMemra));

    // The bus finishes on a thread of its own, after the strip has gone: the reports still come,
    // on the main thread.
    harness.strip.reset();
    const VexoSuiteCommandResult ok{true, 0, {}, {}, VexoSuiteCommandTransport::cli("vexomemra-cli"), ""};
    // The results complete on another thread and are queued to the main thread, so nothing appears
    // until events are drained. Then all three arrive in press order, although the strip is gone.
    std::thread worker([&] { harness.suite.finishPending(ok); });
    worker.join();
    EXPECT_TRUE(harness.reports.empty());
    test::drainEvents();
    EXPECT_EQ(harness.reports, (std::vector<VexoPanelFeedback>{{"Sent Smart RAM Offload to VexoMemra", false},
                                                               {"Sent Thaw All command to VexoMemra", false},
                                                               {"Sent Kill All Frozen command to VexoHalt", false}}));
}

TEST(VexoSuiteQuickActionsStrip, WithoutSiblingsItTakesNoRoomAndComesBackWhenOneIsInstalled) {
    StripHarness harness;
    // With no sibling available, the strip collapses to zero size and zero maximum height and
    // builds no chips.
    EXPECT_TRUE(harness.strip->model().isEmpty);
    EXPECT_EQ(harness.strip->sizeHint(), QSize(0, 0));
    EXPECT_EQ(harness.strip->maximumHeight(), 0);
    EXPECT_TRUE(harness.strip->chips().empty());

    // Installing VexoHalt and refreshing brings back its four full-form chips.
    harness.suite.install(App::vexoHalt);
    harness.strip->refresh();
    EXPECT_FALSE(harness.strip->model().isEmpty);
    EXPECT_EQ(harness.strip->chips().size(), 4u);
    EXPECT_GT(harness.strip->maximumHeight(), 0);
}

TEST(VexoSuiteQuickActionsStrip, WithoutAFeedbackHandlerCommandsAreStillSent) {
    test::FakeSuite suite;
    suite.install(App::vexoHalt);
    suite.run(App::vexoHalt);
    // An empty feedback function is passed; a press must still write the file and post.
    VexoSuiteQuickActionsStrip strip(App::vexoKesra, std::nullopt, std::nullopt, VexoLanguage::en, true, {},
                                     suite.siblings());
    ASSERT_EQ(strip.chips().size(), 3u);
    // Compact with only VexoHalt gives three chips. Index 1 is the crosshair, a file-road chip,
    // and its target is running, so one notification is posted.
    auto* target = strip.chips()[1];
    target->resize(target->sizeHint());
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    EXPECT_TRUE(suite.pendingFileText(App::vexoHalt).has_value());
    EXPECT_EQ(suite.postedNames().size(), 1u);
}

}  // namespace
}  // namespace vexo
