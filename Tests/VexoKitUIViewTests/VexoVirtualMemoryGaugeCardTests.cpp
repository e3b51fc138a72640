/*
 * Tests the virtual memory gauge card and its presenter. Most cases call the static presenter,
 * which turns a memory summary, a language, an accent colour and two flags (whether the VexoMemra
 * tool or the installed app is present) into a model of title, badges, two bars, four tiles and an
 * action row. Widget tests put the card over a fake suite, size it with heightForWidth and click
 * its action buttons. The clicks either go through the suite's execute call, whose completions can
 * be held back and finished later, or write a pending command file for VexoMemra.
 */
#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryGaugeCard.hpp"
#include "VexoKitUIViewTests/SuitePanelTestSupport.hpp"

namespace vexo {
namespace {

using GaugeCardPresenter = VexoVirtualMemoryGaugeCardPresenter;
using StatusRule = GaugeCardPresenter::StatusRule;
using Action = GaugeCardPresenter::ActionKind;
using test::summaryWith;

// The accent passed to every present call; the physical RAM bar is expected to use it unchanged.
const QColor kAccent(52, 211, 153);
const QColor kViolet(169, 139, 255);
const QColor kCyan(56, 232, 255);

// By default neither the tool nor the installed app is present, so the model has no actions unless
// a test asks for them.
GaugeCardPresenter::Model present(const VexoVirtualMemorySummary& summary, VexoLanguage language = VexoLanguage::en,
                                  bool tool = false, bool installed = false) {
    return GaugeCardPresenter::present(summary, language, kAccent, tool, installed);
}

// Two pools with 32 GB virtual and 9.4 GB actually on disk (decimal units), used by the status,
// bar and tile cases.
void usePools(VexoVirtualMemorySummary& s) {
    s.activeDiskPoolCount = 2;
    s.diskPoolVirtualBytes = 32'000'000'000;
    s.diskPoolActualDiskBytes = 9'400'000'000;
    s.diskPoolNames = {"pool-main", "pool-scratch"};
}

TEST(VexoVirtualMemoryGaugeCardPresenter, StatusColourAndStateFollowTheSourcesNotAWarning) {
    struct Case {
        const char* name;
        VexoVirtualMemorySummary summary;
        StatusRule rule;
        QColor colour;
        const char* stateEN;
        const char* stateTR;
    };
    // Anything in use (swap bytes used, a RAM disk, pools or a sparse disk) turns the state to
    // ACTIVE; a "warning" pressure alone changes nothing, and configured but unused swap stays on
    // standby.
    const Case cases[] = {
        {"nothing", summaryWith([](auto&) {}), StatusRule::standby, VexoGlassTokens::success(), "STANDBY", "HAZIR"},
        {"swap configured, unused", summaryWith([](auto& s) { s.swapTotalBytes = 2'150'000'000; }), StatusRule::standby,
         VexoGlassTokens::success(), "STANDBY", "HAZIR"},
        {"warning alone", summaryWith([](auto& s) { s.pressureLevel = "warning"; }), StatusRule::standby,
         VexoGlassTokens::success(), "STANDBY", "HAZIR"},
        {"swap in use", summaryWith([](auto& s) { s.swapUsedBytes = 1; }), StatusRule::swap, kCyan, "ACTIVE", "AÇIK"},
        {"RAM disk under warning", summaryWith([](auto& s) {
             s.mountedRAMDiskCount = 1;
             s.pressureLevel = "warning";
         }),
         StatusRule::expansion, kViolet, "ACTIVE", "AÇIK"},
        {"pools", summaryWith(usePools), StatusRule::expansion, kViolet, "ACTIVE", "AÇIK"},
        {"sparse disk", summaryWith([](auto& s) { s.mountedSparseDiskCount = 1; }), StatusRule::expansion, kViolet,
         "ACTIVE", "AÇIK"},
        {"critical outranks everything", summaryWith([](auto& s) {
             // Critical pressure wins the rule and colour over pools and used swap together.
             usePools(s);
             s.swapUsedBytes = 5;
             s.pressureLevel = "critical";
         }),
         StatusRule::critical, VexoGlassTokens::danger(), "ACTIVE", "AÇIK"},
        {"critical with nothing in use", summaryWith([](auto& s) { s.pressureLevel = "critical"; }),
         StatusRule::critical, VexoGlassTokens::danger(), "STANDBY", "HAZIR"},
        {"Critical in capitals", summaryWith([](auto& s) { s.pressureLevel = "Critical"; }), StatusRule::standby,
         VexoGlassTokens::success(), "STANDBY", "HAZIR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto en = present(c.summary);
        EXPECT_EQ(en.statusRule, c.rule);
        EXPECT_EQ(en.statusColour, c.colour);
        // The virtual bar's tint follows the status colour rather than the accent.
        EXPECT_EQ(en.bars[1].tint, c.colour);
        EXPECT_EQ(en.stateBadge.toStdString(), c.stateEN);
        EXPECT_EQ(present(c.summary, VexoLanguage::tr).stateBadge.toStdString(), c.stateTR);
    }
}

TEST(VexoVirtualMemoryGaugeCardPresenter, BadgesAndBars) {
    struct Case {
        const char* name;
        VexoVirtualMemorySummary summary;
        const char* live;
        const char* effective;
        const char* physical;
        double physicalFraction;
        const char* virtualValue;
        double virtualFraction;
    };
    // Effective memory is the physical total plus swap total plus pool virtual bytes: 16 + 2.15 =
    // 18.15 GB, 16 + 8 = 24 GB, 16 + 32 = 48 GB; the badge is empty when nothing is added or when
    // the physical total is zero.
    const Case cases[] = {
        {"nothing", summaryWith([](auto&) {}), "", "", "8.00 GB / 16.00 GB (50%)", 0.5, "0 B (Standby)", 0},
        {"swap configured", summaryWith([](auto& s) { s.swapTotalBytes = 2'150'000'000; }), "",
         "Effective: 18.15 GB", "8.00 GB / 16.00 GB (50%)", 0.5, "0 B / 2.15 GB (0%)", 0},
        {"halves go up", summaryWith([](auto& s) {
             // 2 of 16 GB is 12.5%, shown rounded up as 13%; swap used 1 of 8 GB gives the same
             // 0.125 fraction.
             s.physicalUsedBytes = 2'000'000'000;
             s.swapTotalBytes = 8'000'000'000;
             s.swapUsedBytes = 1'000'000'000;
             s.isVexoMemraRunning = true;
         }),
         "VexoMemra Live", "Effective: 24.00 GB", "2.00 GB / 16.00 GB (13%)", 0.125, "1.00 GB / 8.00 GB (13%)", 0.125},
        {"no physical total", summaryWith([](auto& s) {
             s.physicalTotalBytes = 0;
             s.physicalUsedBytes = 0;
         }),
         "", "", "0 B / 0 B (0%)", 0, "0 B (Standby)", 0},
        {"pools", summaryWith(usePools), "", "Effective: 48.00 GB", "8.00 GB / 16.00 GB (50%)", 0.5,
         "9.40 GB / 32.00 GB (29%)", 0.29375},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = present(c.summary);
        EXPECT_EQ(model.title.toStdString(), "Virtual Memory & VexoMemra Pools");
        EXPECT_EQ(model.liveBadge.toStdString(), c.live);
        EXPECT_EQ(model.effectiveBadge.toStdString(), c.effective);
        EXPECT_EQ(model.bars[0].title.toStdString(), "Physical RAM");
        EXPECT_EQ(model.bars[0].value.toStdString(), c.physical);
        EXPECT_DOUBLE_EQ(model.bars[0].fraction, c.physicalFraction);
        EXPECT_EQ(model.bars[0].tint, kAccent);
        EXPECT_EQ(model.bars[1].title.toStdString(), "Virtual RAM Area (Swap + VexoMemra)");
        EXPECT_EQ(model.bars[1].value.toStdString(), c.virtualValue);
        EXPECT_DOUBLE_EQ(model.bars[1].fraction, c.virtualFraction);
    }
    const auto tr = present(summaryWith([](auto& s) { s.swapTotalBytes = 2'150'000'000; }), VexoLanguage::tr);
    EXPECT_EQ(tr.title.toStdString(), "Sanal Bellek & VexoMemra Havuzları");
    EXPECT_EQ(tr.effectiveBadge.toStdString(), "Efektif: 18.15 GB");
    EXPECT_EQ(tr.bars[0].title.toStdString(), "Fiziksel RAM");
    EXPECT_EQ(tr.bars[1].title.toStdString(), "Sanal RAM Alanı (Swap + VexoMemra)");
    // With nothing configured the virtual bar value is "0 B" with a localized standby word rather
    // than a ratio.
    EXPECT_EQ(present(summaryWith([](auto&) {}), VexoLanguage::tr).bars[1].value.toStdString(), "0 B (Boşta)");
}

TEST(VexoVirtualMemoryGaugeCardPresenter, TilesNameEachSource) {
    struct Case {
        const char* name;
        VexoVirtualMemorySummary summary;
        std::array<const char*, 4> labels;
        std::array<const char*, 4> values;
        std::array<const char*, 4> details;
        std::array<QColor, 4> tints;
    };
    const QColor secondary = VexoGlassTokens::textSecondary(), muted = VexoGlassTokens::textMuted(),
                 warning = VexoGlassTokens::warning(), mint(71, 230, 193);
    // Tile order is swap, pools, sparse disk, then RAM disk or frozen apps; a source that is off
    // gets a muted tint.
    const Case cases[] = {
        {"nothing",
         summaryWith([](auto&) {}),
         {"macOS Swap", "mmap Disk Pools", "Virtual APFS Disk", "RAM-Disk / Frozen"},
         {"0 B / 0 B", "Off", "Off", "0 frozen"},
         {"", "", "", ""},
         {secondary, muted, muted, muted}},
        {"swap configured, plain, in two files",
         summaryWith([](auto& s) {
             s.swapTotalBytes = 2'150'000'000;
             s.swapEncrypted = false;
             s.swapFileCount = 2;
         }),
         {"macOS Swap (2)", "mmap Disk Pools", "Virtual APFS Disk", "RAM-Disk / Frozen"},
         {"0 B / 2.15 GB", "Off", "Off", "0 frozen"},
         {"0% • Plain", "", "", ""},
         {secondary, muted, muted, muted}},
        {"everything, reclaimed bytes beat RAM disk names",
         summaryWith([](auto& s) {
             s.swapTotalBytes = 4'000'000'000;
             s.swapUsedBytes = 1'000'000'000;
             s.swapEncrypted = true;
             usePools(s);
             s.mountedSparseDiskCount = 1;
             s.sparseDiskVirtualBytes = 64'000'000'000;
             s.sparseDiskActualBytes = 3'100'000'000;
             s.sparseDiskNames = {"MemraSparse"};
             s.mountedRAMDiskCount = 1;
             s.ramDiskTotalBytes = 2'000'000'000;
             s.ramDiskNames = {"MemraRAM"};
             s.reclaimedFromFrozenBytes = 2'420'000'000;
         }),
         {"macOS Swap", "mmap Disk Pools", "Virtual APFS Disk", "RAM-Disk / Frozen"},
         {"1.00 GB / 4.00 GB", "9.40 GB / 32.00 GB", "3.10 GB / 64.00 GB", "2.00 GB"},
         {"25% • AES-XTS", "pool-main, pool-scratch", "MemraSparse", "↓ 2.42 GB"},
         {kCyan, kViolet, mint, warning}},
        {"RAM disk names without reclaimed bytes",
         summaryWith([](auto& s) {
             s.mountedRAMDiskCount = 2;
             s.ramDiskTotalBytes = 3'000'000'000;
             s.ramDiskNames = {"A", "B"};
         }),
         {"macOS Swap", "mmap Disk Pools", "Virtual APFS Disk", "RAM-Disk / Frozen"},
         {"0 B / 0 B", "Off", "Off", "3.00 GB"},
         {"", "", "", "A, B"},
         {secondary, muted, muted, warning}},
        {"frozen apps, no RAM disk; swap share capped",
         summaryWith([](auto& s) {
             s.frozenAppCount = 3;
             s.swapTotalBytes = 1'000;
             s.swapUsedBytes = 5'000;
         }),
         {"macOS Swap", "mmap Disk Pools", "Virtual APFS Disk", "RAM-Disk / Frozen"},
         {"5.0 KB / 1.0 KB", "Off", "Off", "3 frozen"},
         {"100% • Plain", "", "", ""},
         {kCyan, muted, muted, warning}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = present(c.summary);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(model.tiles[i].label.toStdString(), c.labels[i]);
            EXPECT_EQ(model.tiles[i].value.toStdString(), c.values[i]);
            EXPECT_EQ(model.tiles[i].detail.toStdString(), c.details[i]);
            EXPECT_EQ(model.tiles[i].tint, c.tints[i]);
        }
    }
    const auto tr = present(summaryWith([](auto& s) { s.frozenAppCount = 3; }), VexoLanguage::tr);
    EXPECT_EQ(tr.tiles[0].label.toStdString(), "macOS Swap");
    EXPECT_EQ(tr.tiles[1].label.toStdString(), "Disk Bellek Havuzu");
    EXPECT_EQ(tr.tiles[1].value.toStdString(), "Kapalı");
    EXPECT_EQ(tr.tiles[2].label.toStdString(), "Sanal APFS Disk");
    EXPECT_EQ(tr.tiles[3].label.toStdString(), "RAM-Disk / Donuk");
    EXPECT_EQ(tr.tiles[3].value.toStdString(), "3 donuk");
}

TEST(VexoVirtualMemoryGaugeCardPresenter, TheActionRowFollowsVexoMemrasToolAndBundle) {
    const auto frozen = summaryWith([](auto& s) { s.frozenAppCount = 2; });
    const auto calm = summaryWith([](auto&) {});
    struct Case {
        const char* name;
        VexoVirtualMemorySummary summary;
        bool tool;
        bool installed;
        std::vector<Action> expected;
    };
    // The installed app adds Smart Offload and Disk Lab, the tool alone adds only Smart Offload,
    // and Thaw appears only with frozen apps and one of the two; with neither, frozen apps add
    // nothing.
    const Case cases[] = {
        {"neither", frozen, false, false, {}},
        {"installed", calm, false, true, {Action::smartOffload, Action::diskLab}},
        {"installed, frozen apps", frozen, false, true, {Action::smartOffload, Action::thaw, Action::diskLab}},
        {"tool only", calm, true, false, {Action::smartOffload}},
        {"tool only, frozen apps", frozen, true, false, {Action::smartOffload, Action::thaw}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = present(c.summary, VexoLanguage::en, c.tool, c.installed);
        EXPECT_EQ(model.showsActions, !c.expected.empty());
        std::vector<Action> actions;
        for (const auto& action : model.actions) actions.push_back(action.action);
        EXPECT_EQ(actions, c.expected);
    }
    // With both flags and frozen apps all three actions appear, in the order offload, thaw, disk
    // lab; the thaw title carries the frozen count.
    const auto en = present(frozen, VexoLanguage::en, true, true);
    const auto tr = present(frozen, VexoLanguage::tr, true, true);
    const std::array<const char*, 3> titlesEN{"Smart Offload", "Thaw (2)", "Disk Lab"};
    const std::array<const char*, 3> titlesTR{"Akıllı RAM Aç", "Uyandır (2)", "Disk Lab"};
    const std::array<const char*, 3> symbols{"bolt.fill", "sun.max.fill", "externaldrive.badge.timemachine"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(en.actions[i].title.toStdString(), titlesEN[i]);
        EXPECT_EQ(tr.actions[i].title.toStdString(), titlesTR[i]);
        EXPECT_EQ(en.actions[i].symbolName.toStdString(), symbols[i]);
        // Only the first action, Smart Offload, is marked active.
        EXPECT_EQ(en.actions[i].isActive, i == 0);
    }
}

TEST(VexoVirtualMemoryGaugeCardPresenter, TheHeaderStaysOnOneRowOnlyWhenEverythingFits) {
    struct Case {
        double offered;
        double badges;
        std::optional<double> actions;
        bool oneRow;
    };
    const Case cases[] = {
        {500, 300, 176, true},   // 300 + 8 + 8 + 8 + 176 = 500
        {499, 300, 176, false},
        {316, 300, std::nullopt, true},  // without actions: badges, spacing and the spacer's minimum
        {315, 300, std::nullopt, false},
        {900, 560, 300, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GaugeCardPresenter::headerFitsOnOneRow(c.offered, c.badges, c.actions), c.oneRow) << c.offered;
    }
}

TEST(VexoVirtualMemoryGaugeCardPresenter, FillAndPercentages) {
    // The fill is the fraction clamped to 0 to 1 times the width, with NaN as 0; a tiny positive
    // fraction such as 0.001 (0.3 points) is raised to 4 so it stays visible.
    const std::pair<double, double> fills[] = {{0, 0}, {-1, 0}, {0.001, 4}, {0.5, 150}, {1, 300}, {1.7, 300},
                                               {std::nan(""), 0}};
    for (const auto& [fraction, width] : fills)
        EXPECT_DOUBLE_EQ(GaugeCardPresenter::fillWidth(fraction, 300), width) << fraction;
    // Percentages round half up (12.5 to 13, 99.5 to 100, 12.49 to 12), and NaN reads "0".
    const std::pair<double, const char*> percents[] = {{0, "0"}, {12.5, "13"}, {12.49, "12"}, {99.5, "100"},
                                                       {100, "100"}, {std::nan(""), "0"}};
    for (const auto& [percent, text] : percents)
        EXPECT_EQ(GaugeCardPresenter::wholePercent(percent).toStdString(), text) << percent;
}

TEST(VexoVirtualMemoryGaugeCardPresenter, CommandResultsNeverReadAsDoneWhenTheyFailed) {
    using Kind = VexoSuiteCommandKind;
    // Builds a result with empty standard output and the CLI transport; only success, exit code,
    // standard error and summary vary between cases.
    const auto result = [](bool succeeded, std::int32_t code, std::string stderr, std::string summary) {
        return VexoSuiteCommandResult{succeeded, code, {}, std::move(stderr), VexoSuiteCommandTransport::cli("vexomemra-cli"),
                                      std::move(summary)};
    };
    struct Case {
        const char* name;
        VexoSuiteCommandResult result;
        Kind kind;
        VexoLanguage language;
        VexoPanelFeedback expected;
    };
    // A success with no summary gets a localized default per command kind, and a non-empty summary
    // is used as given; failures are always flagged as errors.
    const Case cases[] = {
        {"offload done, nothing said", result(true, 0, "", ""), Kind::memraSmartOffload, VexoLanguage::en,
         {"Completed VexoMemra Smart RAM Offload", false}},
        {"offload done, Turkish", result(true, 0, "", ""), Kind::memraSmartOffload, VexoLanguage::tr,
         {"VexoMemra Akıllı RAM Açma tamamlandı", false}},
        {"thaw done", result(true, 0, "", ""), Kind::memraThawAll, VexoLanguage::en,
         {"Thawed all frozen apps via VexoMemra CLI", false}},
        {"thaw done, Turkish", result(true, 0, "", ""), Kind::memraThawAll, VexoLanguage::tr,
         {"VexoMemra CLI ile donuk uygulamalar uyandırıldı", false}},
        {"done with the tool's words", result(true, 0, "", "Offloaded 2.1 GB"), Kind::memraSmartOffload,
         VexoLanguage::en, {"Offloaded 2.1 GB", false}},
        {"failed with the bus's words", result(false, 127, "x", "VexoMemra CLI not found and app is not running in background."),
         Kind::memraSmartOffload, VexoLanguage::en,
         {"VexoMemra CLI not found and app is not running in background.", true}},
        {"failed silently: the tool's standard error", result(false, 3, "\n  pool busy  \nretry later", ""),
         Kind::memraThawAll, VexoLanguage::en, {"pool busy", true}},
        {"failed without a word: the exit code", result(false, 3, "", ""), Kind::memraSmartOffload, VexoLanguage::en,
         {"VexoMemra command failed (exit code 3)", true}},
        {"failed without a word, Turkish", result(false, 3, "", ""), Kind::memraThawAll, VexoLanguage::tr,
         {"VexoMemra komutu başarısız oldu (çıkış kodu 3)", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GaugeCardPresenter::executeOutcome(c.result, c.kind, c.language), c.expected);
    }
}

/// A card over a fake suite, sending as `source`, recording what it reports.
struct CardHarness {
    // By default the summary has two frozen apps and the suite has VexoMemra installed, so the
    // card shows all three actions.
    explicit CardHarness(VexoVirtualMemorySummary summary = summaryWith([](auto& s) { s.frozenAppCount = 2; }),
                         VexoSuiteApp source = VexoSuiteApp::vexoKesra) {
        suite.install(VexoSuiteApp::vexoMemra);
        card = std::make_unique<VexoVirtualMemoryGaugeCard>(
            summary, VexoLanguage::en, kAccent, source,
            [this](const VexoPanelFeedback& feedback) { reports.push_back(feedback); }, suite.siblings());
    }

    void showAt(int width) {
        // The height comes from heightForWidth, so the layout is the one the card asks for at that
        // width.
        card->resize(width, card->heightForWidth(width));
        card->show();
        test::drainEvents();
    }
    void press(std::size_t index) {
        auto buttons = card->actionButtons();
        ASSERT_LT(index, buttons.size());
        // ASSERT_LT in a void helper only returns from press, so an out-of-range index fails the
        // test without touching the vector.
        QTest::mouseClick(buttons[index], Qt::LeftButton, {}, buttons[index]->rect().center());
    }

    test::FakeSuite suite;
    std::vector<VexoPanelFeedback> reports;
    std::unique_ptr<VexoVirtualMemoryGaugeCard> card;
};

TEST(VexoVirtualMemoryGaugeCard, AWideCardKeepsOneHeaderRowAndSideBySideBarsANarrowOneStacks) {
    CardHarness harness;
    harness.showAt(900);
    EXPECT_TRUE(harness.card->isHeaderOnOneRow());
    // At 900 points the header stays on one row, the bars sit side by side and the tiles use five
    // columns.
    EXPECT_GE(harness.card->gaugeColumns(), 2);
    EXPECT_EQ(harness.card->tileColumns(), 5);
    const auto wideButtons = harness.card->actionButtons();
    ASSERT_EQ(wideButtons.size(), 3u);
    const int buttonRowTop = wideButtons[0]->mapTo(harness.card.get(), QPoint()).y();

    // At 420 points the header splits, bars stack into one column and tiles use two, so the card
    // grows taller and the buttons move down.
    harness.showAt(420);
    EXPECT_FALSE(harness.card->isHeaderOnOneRow());
    EXPECT_EQ(harness.card->gaugeColumns(), 1);
    EXPECT_EQ(harness.card->tileColumns(), 2);
    EXPECT_GT(harness.card->heightForWidth(420), harness.card->heightForWidth(900));
    EXPECT_GT(harness.card->actionButtons()[0]->mapTo(harness.card.get(), QPoint()).y(), buttonRowTop);
}

TEST(VexoVirtualMemoryGaugeCard, WithoutVexoMemraThereIsNoActionRow) {
    test::FakeSuite suite;
    VexoVirtualMemoryGaugeCard card(summaryWith([](auto& s) { s.frozenAppCount = 4; }), VexoLanguage::en, kAccent,
                                    VexoSuiteApp::vexoKesra, {}, suite.siblings());
    // Without VexoMemra as tool or installed app, the card builds no action buttons.
    EXPECT_TRUE(card.actionButtons().empty());
    suite.giveTool(VexoSuiteApp::vexoMemra);
    // refresh re-reads the suite, so the tool given afterwards adds Smart Offload and Thaw but not
    // Disk Lab, which needs the installed app.
    card.refresh();
    ASSERT_EQ(card.actionButtons().size(), 2u);
    EXPECT_EQ(card.actionButtons()[1]->text(), "Thaw (4)");
}

TEST(VexoVirtualMemoryGaugeCard, OffloadAndThawGoThroughExecuteAsTheHostAndReportAfterTheCardIsGone) {
    // VexoHalt is the sender here, to check that the execute call names the hosting app as its
    // source rather than a fixed one.
    CardHarness harness(summaryWith([](auto& s) { s.frozenAppCount = 2; }), VexoSuiteApp::vexoHalt);
    // Held completions keep both commands pending, so they can be finished after the card is
    // destroyed.
    harness.suite.holdCompletions = true;
    harness.showAt(900);
    harness.press(0);
    harness.press(1);
    ASSERT_EQ(harness.suite.executeCalls.size(), 2u);
    EXPECT_EQ(harness.suite.executeCalls[0].kind, VexoSuiteCommandKind::memraSmartOffload);
    EXPECT_EQ(harness.suite.executeCalls[0].from, VexoSuiteApp::vexoHalt);
    EXPECT_EQ(harness.suite.executeCalls[0].to, VexoSuiteApp::vexoMemra);
    EXPECT_EQ(harness.suite.executeCalls[1].kind, VexoSuiteCommandKind::memraThawAll);
    // The card is destroyed before the results arrive; the report callback still runs for both
    // commands, so completion must not depend on the card still existing.
    harness.card.reset();
    harness.suite.finishPending({false, 1, {}, {}, VexoSuiteCommandTransport::unavailable(), ""});
    test::drainEvents();
    EXPECT_EQ(harness.reports, (std::vector<VexoPanelFeedback>{{"VexoMemra command failed (exit code 1)", true},
                                                               {"VexoMemra command failed (exit code 1)", true}}));
}

TEST(VexoVirtualMemoryGaugeCard, DiskLabWritesVexoMemrasPendingCommandAndSaysNothing) {
    {
        SCOPED_TRACE("running: woken and raised");
        CardHarness harness;
        harness.suite.run(VexoSuiteApp::vexoMemra);
        harness.showAt(900);
        harness.press(2);
        // The pending file for VexoMemra must decode as a command envelope that names Disk Lab and
        // the card's source app.
        const auto envelope = VexoSuiteCommandBus::decode(harness.suite.pendingFileText(VexoSuiteApp::vexoMemra).value_or(""));
        ASSERT_TRUE(envelope.has_value());
        EXPECT_EQ(envelope->kind, VexoSuiteCommandKind::memraOpenDiskLab);
        EXPECT_EQ(envelope->sourceApp, VexoSuiteApp::vexoKesra);
        EXPECT_EQ(harness.suite.bus.pendingFile(VexoSuiteApp::vexoMemra).filename(), "vexomemra-cmd.json");
        // When VexoMemra is running, the card posts one notification naming it and activates it
        // once; nothing goes through execute and nothing is reported.
        EXPECT_EQ(harness.suite.postedNames(), std::vector<std::string>{"com.morvane.suite.command.vexomemra"});
        EXPECT_EQ(harness.suite.workspace.activated.size(), 1u);
        EXPECT_TRUE(harness.reports.empty());
        EXPECT_TRUE(harness.suite.executeCalls.empty());
    }
    {
        SCOPED_TRACE("installed, not running: started");
        CardHarness harness;
        harness.showAt(900);
        harness.press(2);
        EXPECT_TRUE(harness.suite.pendingFileText(VexoSuiteApp::vexoMemra).has_value());
        // When it is only installed, no notification is posted and the app is opened through the
        // workspace instead.
        EXPECT_TRUE(harness.suite.postedNames().empty());
        EXPECT_EQ(harness.suite.workspace.opened.size(), 1u);
        EXPECT_TRUE(harness.reports.empty());
    }
    {
        SCOPED_TRACE("uninstalled meanwhile: nothing written, nothing said");
        CardHarness harness;
        harness.showAt(900);
        // Uninstalling after the card is shown checks that installation is looked up again at the
        // moment of the press, so nothing is written or reported.
        harness.suite.uninstall(VexoSuiteApp::vexoMemra);
        harness.press(2);
        EXPECT_FALSE(harness.suite.pendingFileText(VexoSuiteApp::vexoMemra).has_value());
        EXPECT_TRUE(harness.reports.empty());
    }
}

}  // namespace
}  // namespace vexo
