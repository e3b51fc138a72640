/*
 * Checks how the header pill for virtual memory turns a memory summary into a localized title, a
 * colour rule, a symbol and a fixed tooltip, and how the widget reacts to clicks. The presenter is
 * a pure function of summary and language, so it is tested row by row from a table. The widget
 * wraps the presenter, rebuilds its model on setSummary or setLanguage, and sizes itself to the
 * title. A click runs the host's action when one is given. With no action, it asks the fake
 * suite's workspace to bring VexoMemra forward if it is running, to open it if it is only
 * installed, or to do nothing.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/Panels/VexoVirtualMemoryHeaderPill.hpp"
#include "VexoKitUIViewTests/SuitePanelTestSupport.hpp"

namespace vexo {
namespace {

using HeaderPillPresenter = VexoVirtualMemoryHeaderPillPresenter;
using ColourRule = HeaderPillPresenter::ColourRule;
using test::summaryWith;

// One row of the presenter table: the summary to present, the expected English and Turkish titles,
// and the colour rule and symbol name. The loop checks the rule and symbol on the English result
// only.
struct PillCase {
    const char* name;
    VexoVirtualMemorySummary summary;
    const char* titleEN;
    const char* titleTR;
    ColourRule rule;
    const char* symbol;
};

TEST(VexoVirtualMemoryHeaderPillPresenter, TitleColourAndSymbolFollowTheSourcesAndThePressure) {
    // Marks one active disk pool of 2,150,000,000 bytes. Rows reuse it so every pool case has the
    // same figure, which formats as 2.15 GB: decimal units with two decimals for GB.
    const auto pool = [](VexoVirtualMemorySummary& s) {
        s.activeDiskPoolCount = 1;
        s.diskPoolVirtualBytes = 2'150'000'000;
    };
    // Rows fix a precedence. With no source in use, the title is just the ON label. Any pool,
    // sparse disk or RAM disk makes the rule expansion and the symbol the drive badge, and only
    // critical pressure overrides that. Warning recolours only the cases without expansion.
    // Pressure matches the lower-case words exactly, so other capitalisations count as normal.
    const PillCase cases[] = {
        {"nothing in use", summaryWith([](auto&) {}), "VM ON", "Sanal Bellek ON", ColourRule::normal, "memorychip"},
        {"swap configured, none used", summaryWith([](auto& s) { s.swapTotalBytes = 2'150'000'000; }),
         "VM: Swap 0 B / 2.15 GB", "Sanal Bellek: Swap 0 B / 2.15 GB", ColourRule::normal, "memorychip"},
        {"swap in use only", summaryWith([](auto& s) {
             // The total is set here, yet the expected title shows only the used 512.0 MB. The row
             // above, with zero used, shows used / total instead.
             s.swapTotalBytes = 2'150'000'000;
             s.swapUsedBytes = 512'000'000;
         }),
         "VM: Swap 512.0 MB", "Sanal Bellek: Swap 512.0 MB", ColourRule::normal, "memorychip"},
        {"swap in use under warning", summaryWith([](auto& s) {
             s.swapUsedBytes = 512'000'000;
             // The same used swap without a total gives the same title; only the rule moves to
             // warning.
             s.pressureLevel = "warning";
         }),
         "VM: Swap 512.0 MB", "Sanal Bellek: Swap 512.0 MB", ColourRule::warning, "memorychip"},
        {"pool", summaryWith(pool), "VM: Pool 2.15 GB", "Sanal Bellek: Pool 2.15 GB", ColourRule::expansion,
         "externaldrive.badge.timemachine"},
        {"pool under warning stays violet", summaryWith([&](auto& s) {
             pool(s);
             // Warning does not outrank expansion here, unlike the swap-only row where warning
             // wins.
             s.pressureLevel = "warning";
         }),
         "VM: Pool 2.15 GB", "Sanal Bellek: Pool 2.15 GB", ColourRule::expansion, "externaldrive.badge.timemachine"},
        {"pool under critical", summaryWith([&](auto& s) {
             pool(s);
             // Critical is the one pressure that outranks expansion; the pool title and badge
             // symbol stay.
             s.pressureLevel = "critical";
         }),
         "VM: Pool 2.15 GB", "Sanal Bellek: Pool 2.15 GB", ColourRule::critical, "externaldrive.badge.timemachine"},
        {"critical alone", summaryWith([](auto& s) { s.pressureLevel = "critical"; }), "VM ON", "Sanal Bellek ON",
         ColourRule::critical, "memorychip"},
        {"warning alone", summaryWith([](auto& s) { s.pressureLevel = "warning"; }), "VM ON", "Sanal Bellek ON",
         ColourRule::warning, "memorychip"},
        {"capitalised words match nothing", summaryWith([](auto& s) { s.pressureLevel = "Critical"; }), "VM ON",
         "Sanal Bellek ON", ColourRule::normal, "memorychip"},
        {"WARNING matches nothing", summaryWith([](auto& s) { s.pressureLevel = "WARNING"; }), "VM ON",
         "Sanal Bellek ON", ColourRule::normal, "memorychip"},
        {"every source, swap last", summaryWith([&](auto& s) {
             // Sources join with " + " in the order pool, vDisk, RAMDisk, Swap, whatever order the
             // fields are set in. The 1,000 used swap bytes show as 1.0 KB, so units are decimal.
             pool(s);
             s.mountedSparseDiskCount = 1;
             s.sparseDiskVirtualBytes = 50'000'000'000;
             s.mountedRAMDiskCount = 1;
             s.ramDiskTotalBytes = 1'000'000'000;
             s.swapUsedBytes = 1'000;
         }),
         "VM: Pool 2.15 GB + vDisk 50.00 GB + RAMDisk 1.00 GB + Swap 1.0 KB",
         "Sanal Bellek: Pool 2.15 GB + vDisk 50.00 GB + RAMDisk 1.00 GB + Swap 1.0 KB", ColourRule::expansion,
         "externaldrive.badge.timemachine"},
        {"a RAM disk alone is expansion", summaryWith([](auto& s) { s.mountedRAMDiskCount = 1; }), "VM: RAMDisk 0 B",
         "Sanal Bellek: RAMDisk 0 B", ColourRule::expansion, "externaldrive.badge.timemachine"},
    };
    // SCOPED_TRACE tags any failure with the row's name, since one test covers every row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto en = HeaderPillPresenter::present(c.summary, VexoLanguage::en);
        const auto tr = HeaderPillPresenter::present(c.summary, VexoLanguage::tr);
        EXPECT_EQ(en.title.toStdString(), c.titleEN);
        EXPECT_EQ(tr.title.toStdString(), c.titleTR);
        EXPECT_EQ(en.colourRule, c.rule);
        EXPECT_EQ(en.symbolName.toStdString(), c.symbol);
    }
}

// Critical and warning map to the shared glass tokens, while expansion and normal are fixed RGB
// values. Changing a token therefore moves only the critical and warning colours.
TEST(VexoVirtualMemoryHeaderPillPresenter, ColoursAreTheTokensInRuleOrder) {
    EXPECT_EQ(HeaderPillPresenter::colour(ColourRule::critical), VexoGlassTokens::danger());
    EXPECT_EQ(HeaderPillPresenter::colour(ColourRule::expansion), QColor(169, 139, 255));
    EXPECT_EQ(HeaderPillPresenter::colour(ColourRule::warning), VexoGlassTokens::warning());
    EXPECT_EQ(HeaderPillPresenter::colour(ColourRule::normal), QColor(56, 232, 255));
}

TEST(VexoVirtualMemoryHeaderPillPresenter, TheTooltipNeverChanges) {
    // An empty summary and one with two pools give the same tooltip in each language, so the
    // tooltip depends only on language.
    for (const auto& summary : {summaryWith([](auto&) {}), summaryWith([](auto& s) { s.activeDiskPoolCount = 2; })}) {
        EXPECT_EQ(HeaderPillPresenter::present(summary, VexoLanguage::en).tooltip.toStdString(),
                  "Virtual Memory active — click to open VexoMemra");
        EXPECT_EQ(HeaderPillPresenter::present(summary, VexoLanguage::tr).tooltip.toStdString(),
                  "Sanal Bellek aktif — VexoMemra ile yönetmek için tıklayın");
    }
}

// With a host action set, a click calls it exactly once, and the workspace records no activation
// and no open. This holds even though VexoMemra is installed and running.
TEST(VexoVirtualMemoryHeaderPill, AClickRunsTheHostsActionAndNeverLaunches) {
    test::FakeSuite suite;
    suite.install(VexoSuiteApp::vexoMemra);
    suite.run(VexoSuiteApp::vexoMemra);
    int taps = 0;
    VexoVirtualMemoryHeaderPill pill(summaryWith([](auto&) {}), VexoLanguage::en, [&] { ++taps; }, suite.siblings());
    // The pill is sized to its hint before the click, and the click lands at the centre of that
    // rect.
    pill.resize(pill.sizeHint());
    QTest::mouseClick(&pill, Qt::LeftButton, {}, pill.rect().center());
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(suite.workspace.activated.empty());
    EXPECT_TRUE(suite.workspace.opened.empty());
}

TEST(VexoVirtualMemoryHeaderPill, WithoutAnActionAClickBringsVexoMemraOrStartsIt) {
    struct Case {
        const char* name;
        bool installed;
        bool running;
        std::size_t activations;
        std::size_t opens;
    };
    // Running wins over installed: one activation and no open. Installed only opens the app
    // bundle. An absent app gets no call at all.
    const Case cases[] = {
        {"running", true, true, 1, 0},
        {"installed, not running", true, false, 0, 1},
        {"neither: nothing happens", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeSuite suite;
        if (c.installed) suite.install(VexoSuiteApp::vexoMemra);
        if (c.running) suite.run(VexoSuiteApp::vexoMemra);
        // An empty action ({}) makes the click fall back to the suite siblings passed in.
        VexoVirtualMemoryHeaderPill pill(summaryWith([](auto&) {}), VexoLanguage::en, {}, suite.siblings());
        pill.resize(pill.sizeHint());
        QTest::mouseClick(&pill, Qt::LeftButton, {}, pill.rect().center());
        EXPECT_EQ(suite.workspace.activated.size(), c.activations);
        EXPECT_EQ(suite.workspace.opened.size(), c.opens);
        if (c.opens == 1) {
            // The opened path ends in the app bundle's file name.
            EXPECT_EQ(suite.workspace.opened.front().filename(), "VexoMemra.app");
        }
    }
}

TEST(VexoVirtualMemoryHeaderPill, GrowsWithItsTitleAndTakesNewFigures) {
    test::FakeSuite suite;
    VexoVirtualMemoryHeaderPill pill(summaryWith([](auto&) {}), VexoLanguage::en, {}, suite.siblings());
    // The size for the short "VM ON" title is the baseline.
    const QSize on = pill.sizeHint();
    pill.setSummary(summaryWith([](auto& s) {
        s.activeDiskPoolCount = 1;
        s.diskPoolVirtualBytes = 2'150'000'000;
        s.pressureLevel = "critical";
    }));
    // setSummary recomputes the model at once: the pool title, and the danger token because
    // pressure is critical.
    EXPECT_EQ(pill.model().title.toStdString(), "VM: Pool 2.15 GB");
    EXPECT_EQ(pill.model().colour, VexoGlassTokens::danger());
    // The hint widens for the longer title but keeps its height. The tooltip is set again
    // unchanged.
    EXPECT_GT(pill.sizeHint().width(), on.width());
    EXPECT_EQ(pill.sizeHint().height(), on.height());
    EXPECT_EQ(pill.toolTip().toStdString(), "Virtual Memory active — click to open VexoMemra");
    // setLanguage rebuilds the title from the stored summary, so the figures carry over into the
    // Turkish text.
    pill.setLanguage(VexoLanguage::tr);
    EXPECT_EQ(pill.model().title.toStdString(), "Sanal Bellek: Pool 2.15 GB");
}

}  // namespace
}  // namespace vexo
