/*
 * Turns a MemorySnapshot into finished display models for the memory side of the page. `breakdown`
 * builds the card's title, summary, pressure badge, bar segments and legend tiles by calling the
 * other static functions. `swapPaging` builds the swap figures and the two paging rates. No state
 * is kept, so each result depends only on the arguments. Numbers go through CLocaleFormat and
 * VexoByteFormatter, and texts come from vexoText's English and Turkish pair chosen by `language`.
 * The bar segments and the legend tiles use the same colour per category.
 */
#include "VexoKesraApp/Studio/Hardware/MemorySidePresenter.hpp"

#include <cmath>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

/// A share 0…100 rounded half away from zero; 0 when not a number.
long long wholePercent(double percent) { return std::isfinite(percent) ? std::llround(percent) : 0; }

}  // namespace

QColor MemorySidePresenter::mint() { return QColor(71, 230, 193); }
QColor MemorySidePresenter::skyBlue() { return QColor(92, 196, 255); }

double MemorySidePresenter::segmentDivisor(std::int64_t totalBytes) {
    const double total = static_cast<double>(totalBytes);
    // Any total below 1, zero or negative, becomes 1, so an empty snapshot gives shares of 0
    // instead of dividing by zero.
    return total < 1 ? 1 : total;
}

std::vector<SegmentedProgressBarView::Segment> MemorySidePresenter::segments(const MemorySnapshot& memory) {
    const double divisor = segmentDivisor(memory.totalBytes);
    // Shares are fractions of the total: 4 GiB of app memory out of 16 GiB gives 0.25. Free memory
    // has no segment.
    const auto share = [divisor](std::int64_t bytes) { return static_cast<double>(bytes) / divisor; };
    return {
        {QStringLiteral("app"), share(memory.appBytes), mint()},
        {QStringLiteral("wired"), share(memory.wiredBytes), VexoGlassTokens::warning()},
        {QStringLiteral("compressed"), share(memory.compressedBytes), VexoGlassTokens::danger()},
        {QStringLiteral("cached"), share(memory.cachedBytes), skyBlue()},
    };
}

std::string MemorySidePresenter::summaryLine(const MemorySnapshot& memory, bool isVexoMemraInstalled,
                                             const VexoVirtualMemorySummary& summary, VexoLanguage language) {
    std::string line = VexoByteFormatter::format(memory.usedBytes) + " / " + VexoByteFormatter::format(memory.totalBytes) +
                       " (" + CLocaleFormat::printf("%lld", wholePercent(memory.usedPercent()));
    // The virtual RAM part appears only while VexoMemra is installed and at least one byte of
    // virtual space is allocated.
    if (isVexoMemraInstalled && summary.totalVirtualAllocatedBytes() >= 1) {
        line += "%) • " + vexoText("Virtual RAM", "Sanal RAM", language) + ": " + summary.virtualSpaceUsageText() + " (" +
                CLocaleFormat::printf("%lld", wholePercent(summary.virtualUsedPercent())) + "%)";
    } else {
        line += "%)";
    }
    return line;
}

MemorySidePresenter::Badge MemorySidePresenter::pressureBadge(MemoryPressureLevel level, VexoLanguage language) {
    std::string levelText;
    QColor color;
    // The switch covers the three levels. Any other value would leave the level text empty and the
    // colour a default QColor.
    switch (level) {
        case MemoryPressureLevel::normal:
            levelText = vexoText("Normal", "Normal", language);
            color = VexoGlassTokens::success();
            break;
        case MemoryPressureLevel::warning:
            levelText = vexoText("Warning", "Yüksek", language);
            color = VexoGlassTokens::warning();
            break;
        case MemoryPressureLevel::critical:
            levelText = vexoText("Critical", "Kritik", language);
            color = VexoGlassTokens::danger();
            break;
    }
    // For example, this gives "Pressure: Warning" in English and "Basınç: Yüksek" in Turkish.
    return {vexoText("Pressure", "Basınç", language) + ": " + levelText, color};
}

MemorySidePresenter::Breakdown MemorySidePresenter::breakdown(const MemorySnapshot& memory, bool isVexoMemraInstalled,
                                                              const VexoVirtualMemorySummary& summary,
                                                              VexoLanguage language) {
    // The lambda captures `language`, so each tile needs only its two titles, its byte count and
    // its dot colour.
    const auto tile = [language](const char* en, const char* tr, std::int64_t bytes, const QColor& dot) {
        return LegendTile{vexoText(en, tr, language), VexoByteFormatter::format(bytes), dot};
    };
    // The fields follow the declaration order of Breakdown: title, summary, pressure, segments,
    // legend.
    return {
        vexoText("Unified Memory Breakdown", "Birleşik Bellek Dağılımı", language),
        summaryLine(memory, isVexoMemraInstalled, summary, language),
        pressureBadge(memory.pressureLevel, language),
        segments(memory),
        {
            tile("App Memory", "Uygulama", memory.appBytes, mint()),
            tile("Wired", "Sabit (Wired)", memory.wiredBytes, VexoGlassTokens::warning()),
            tile("Compressed", "Sıkıştırılmış", memory.compressedBytes, VexoGlassTokens::danger()),
            tile("Cached Files", "Önbellek", memory.cachedBytes, skyBlue()),
            tile("Available", "Boş / Müsait", memory.freeBytes, VexoGlassTokens::textSecondary()),
        },
    };
}

std::string MemorySidePresenter::rateText(double perSecond) {
    // For example, 12.6 gives "13 /s", and NaN or infinity gives "--".
    return std::isfinite(perSecond) ? CLocaleFormat::printf("%.0f /s", perSecond) : std::string("--");
}

MemorySidePresenter::SwapPaging MemorySidePresenter::swapPaging(const MemorySnapshot& memory, VexoLanguage language) {
    SwapPaging model;
    model.swapTitle = vexoText("Swap Space Used", "Kullanılan Swap Alanı", language);
    model.swapValue =
        VexoByteFormatter::format(memory.swapUsedBytes) + " / " + VexoByteFormatter::format(memory.swapTotalBytes);
    model.swapValueColor =
        memory.swapUsedBytes > swapWarningBytes ? VexoGlassTokens::warning() : VexoGlassTokens::textPrimary();
    // With no swap configured (a total below 1), the progress is 0. Otherwise it is a fraction,
    // such as 1 GB of 4 GB giving 0.25.
    model.swapProgress = memory.swapTotalBytes < 1 ? 0
                                                   : static_cast<double>(memory.swapUsedBytes) /
                                                         static_cast<double>(memory.swapTotalBytes);
    // The two rate titles are used as they stand and do not go through vexoText.
    model.pageIns = {"Page-Ins / sec", rateText(memory.pageInsPerSec), VexoGlassTokens::textPrimary()};
    model.pageOuts = {"Page-Outs / sec", rateText(memory.pageOutsPerSec),
                      memory.pageOutsPerSec > pageOutDangerRate ? VexoGlassTokens::danger()
                                                                : VexoGlassTokens::textPrimary()};
    return model;
}

}  // namespace vexo
