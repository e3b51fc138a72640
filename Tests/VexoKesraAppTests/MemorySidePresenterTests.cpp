/*
 * Checks the functions that turn a memory sample into the memory side panel's texts, colours and
 * bar fractions, without building any widget. sixteenGig gives a 16 GiB sample with fixed app,
 * wired, compressed, cached and free parts, and withSwap gives a virtual memory summary. The tests
 * cover the summary line with and without memra, the guarded divisor behind the bar segments, the
 * legend and pressure badge in both languages, and the colour thresholds for swap and paging.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "VexoKesraApp/Studio/Hardware/MemorySidePresenter.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {
namespace {

MemorySnapshot sixteenGig() {
    MemorySnapshot memory;
    // 16 × 1024³ bytes, shown as "17.18 GB" because the texts use decimal units; the 12 GiB used
    // shows as "12.88 GB", which is 75% of the total.
    memory.totalBytes = 17'179'869'184;
    memory.usedBytes = 12'884'901'888;
    memory.appBytes = 8'000'000'000;
    memory.wiredBytes = 2'000'000'000;
    memory.compressedBytes = 1'000'000'000;
    memory.cachedBytes = 3'000'000'000;
    memory.freeBytes = 1'500'000'000;
    return memory;
}

VexoVirtualMemorySummary withSwap(std::int64_t total, std::int64_t used) {
    VexoVirtualMemorySummary summary;
    summary.swapTotalBytes = total;
    summary.swapUsedBytes = used;
    return summary;
}

TEST(MemorySidePresenter, SummaryLine) {
    MemorySnapshot empty;
    MemorySnapshot half = sixteenGig();
    half.totalBytes = 1000;
    // 5 of 1000 bytes is 0.5%, expected as "1%"; the 1000 byte total is expected as "1.0 KB" while
    // 5 bytes stays "5 B".
    half.usedBytes = 5;  // 0.5 % rounds away from zero
    struct Case {
        const char* name;
        MemorySnapshot memory;
        bool memraInstalled;
        VexoVirtualMemorySummary summary;
        VexoLanguage language;
        const char* expected;
    } cases[] = {
        {"physical only", sixteenGig(), false, {}, VexoLanguage::en, "12.88 GB / 17.18 GB (75%)"},
        {"memra absent ignores summary", sixteenGig(), false, withSwap(8'000'000'000, 2'000'000'000), VexoLanguage::en,
         "12.88 GB / 17.18 GB (75%)"},
        {"memra without virtual space", sixteenGig(), true, {}, VexoLanguage::en, "12.88 GB / 17.18 GB (75%)"},
        {"virtual part", sixteenGig(), true, withSwap(8'000'000'000, 2'000'000'000), VexoLanguage::en,
         "12.88 GB / 17.18 GB (75%) • Virtual RAM: 2.00 GB / 8.00 GB (25%)"},
        {"virtual part, Turkish", sixteenGig(), true, withSwap(8'000'000'000, 2'000'000'000), VexoLanguage::tr,
         "12.88 GB / 17.18 GB (75%) • Sanal RAM: 2.00 GB / 8.00 GB (25%)"},
        {"total 0", empty, false, {}, VexoLanguage::en, "0 B / 0 B (0%)"},
        {"half rounds up", half, false, {}, VexoLanguage::en, "5 B / 1.0 KB (1%)"},
    };
    for (const auto& c : cases) {
        // The virtual part is appended only when memra is installed and the summary has swap; 2 GB
        // of 8 GB gives its 25%.
        EXPECT_EQ(MemorySidePresenter::summaryLine(c.memory, c.memraInstalled, c.summary, c.language), c.expected)
            << c.name;
    }
}

TEST(MemorySidePresenter, SegmentsDivideByTotalRaisedToOne) {
    // A zero or negative total becomes 1, so segments never divide by zero.
    EXPECT_EQ(MemorySidePresenter::segmentDivisor(0), 1);
    EXPECT_EQ(MemorySidePresenter::segmentDivisor(-5), 1);
    EXPECT_EQ(MemorySidePresenter::segmentDivisor(1000), 1000);

    MemorySnapshot zeroTotal;
    zeroTotal.appBytes = 3;  // a broken sample is passed as it is; the bar limits what it draws
    const auto broken = MemorySidePresenter::segments(zeroTotal);
    // With total 0 the divisor is 1, so 3 app bytes give a fraction of 3 and not a value clamped
    // to 1.
    EXPECT_DOUBLE_EQ(broken[0].fraction, 3);

    const auto segments = MemorySidePresenter::segments(sixteenGig());
    ASSERT_EQ(segments.size(), 4u);
    const QString ids[] = {"app", "wired", "compressed", "cached"};
    const QColor colors[] = {MemorySidePresenter::mint(), VexoGlassTokens::warning(), VexoGlassTokens::danger(),
                             MemorySidePresenter::skyBlue()};
    const double bytes[] = {8e9, 2e9, 1e9, 3e9};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(segments[i].id, ids[i]);
        EXPECT_EQ(segments[i].color, colors[i]);
        // For example, app: 8e9 / 17,179,869,184 ≈ 0.466 of the bar.
        EXPECT_DOUBLE_EQ(segments[i].fraction, bytes[i] / 17'179'869'184.0);
    }
}

TEST(MemorySidePresenter, LegendAndBadge) {
    // The legend has five tiles: the four bar segments in the same order and colours, then free
    // memory in the secondary text colour.
    const auto model = MemorySidePresenter::breakdown(sixteenGig(), false, {}, VexoLanguage::tr);
    EXPECT_EQ(model.title, "Birleşik Bellek Dağılımı");
    ASSERT_EQ(model.legend.size(), 5u);
    const MemorySidePresenter::LegendTile expected[] = {
        {"Uygulama", "8.00 GB", MemorySidePresenter::mint()},
        {"Sabit (Wired)", "2.00 GB", VexoGlassTokens::warning()},
        {"Sıkıştırılmış", "1.00 GB", VexoGlassTokens::danger()},
        {"Önbellek", "3.00 GB", MemorySidePresenter::skyBlue()},
        {"Boş / Müsait", "1.50 GB", VexoGlassTokens::textSecondary()},
    };
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(model.legend[i], expected[i]) << i;

    struct Case {
        MemoryPressureLevel level;
        VexoLanguage language;
        const char* text;
        QColor color;
    } cases[] = {
        {MemoryPressureLevel::normal, VexoLanguage::en, "Pressure: Normal", VexoGlassTokens::success()},
        {MemoryPressureLevel::warning, VexoLanguage::en, "Pressure: Warning", VexoGlassTokens::warning()},
        {MemoryPressureLevel::warning, VexoLanguage::tr, "Basınç: Yüksek", VexoGlassTokens::warning()},
        {MemoryPressureLevel::critical, VexoLanguage::tr, "Basınç: Kritik", VexoGlassTokens::danger()},
    };
    // Normal, warning and critical map to the success, warning and danger colours; the wording
    // follows the language.
    for (const auto& c : cases) {
        EXPECT_EQ(MemorySidePresenter::pressureBadge(c.level, c.language),
                  (MemorySidePresenter::Badge{c.text, c.color}))
            << c.text;
    }
}

TEST(MemorySidePresenter, SwapAndPagingThresholds) {
    struct Case {
        const char* name;
        std::int64_t swapTotal;
        std::int64_t swapUsed;
        double pageIns;
        double pageOuts;
        const char* swapText;
        QColor swapColor;
        double progress;
        const char* inText;
        const char* outText;
        QColor outColor;
    } cases[] = {
        {"at the swap line", 8'000'000'000, 4'000'000'000, 120, 50, "4.00 GB / 8.00 GB", VexoGlassTokens::textPrimary(),
         0.5, "120 /s", "50 /s", VexoGlassTokens::textPrimary()},
        {"above both lines", 8'000'000'000, 4'000'000'001, 900, 50.01, "4.00 GB / 8.00 GB", VexoGlassTokens::warning(),
         4'000'000'001 / 8e9, "900 /s", "50 /s", VexoGlassTokens::danger()},
        {"no swap", 0, 0, 0, 0.6, "0 B / 0 B", VexoGlassTokens::textPrimary(), 0, "0 /s", "1 /s",
         VexoGlassTokens::textPrimary()},
        {"rate not a number", 0, 0, std::nan(""), std::numeric_limits<double>::infinity(), "0 B / 0 B",
         VexoGlassTokens::textPrimary(), 0, "--", "--", VexoGlassTokens::danger()},
    };
    for (const auto& c : cases) {
        MemorySnapshot memory;
        memory.swapTotalBytes = c.swapTotal;
        memory.swapUsedBytes = c.swapUsed;
        memory.pageInsPerSec = c.pageIns;
        memory.pageOutsPerSec = c.pageOuts;
        const auto model = MemorySidePresenter::swapPaging(memory, VexoLanguage::en);
        EXPECT_EQ(model.swapValue, c.swapText) << c.name;
        EXPECT_EQ(model.swapValueColor, c.swapColor) << c.name;
        EXPECT_DOUBLE_EQ(model.swapProgress, c.progress) << c.name;
        EXPECT_EQ(model.pageIns.value, c.inText) << c.name;
        EXPECT_EQ(model.pageIns.valueColor, VexoGlassTokens::textPrimary()) << c.name;
        EXPECT_EQ(model.pageOuts.value, c.outText) << c.name;
        EXPECT_EQ(model.pageOuts.valueColor, c.outColor) << c.name;
    }
    const auto turkish = MemorySidePresenter::swapPaging({}, VexoLanguage::tr);
    EXPECT_EQ(turkish.swapTitle, "Kullanılan Swap Alanı");
    // The paging titles stay in English under Turkish; only the swap title is translated.
    EXPECT_EQ(turkish.pageIns.title, "Page-Ins / sec");
    EXPECT_EQ(turkish.pageOuts.title, "Page-Outs / sec");
}

}  // namespace
}  // namespace vexo
