/*
 * Derives the virtual-memory card model from a VexoVirtualMemorySummary. It picks a tint from
 * pressure and any sibling storage areas, then builds the usage text, the bar fill and its minimum
 * width. A detail line covering swap, a sparse disk or pool, and frozen apps is added in the
 * non-compact form, or whenever sibling areas exist.
 */
#include "VexoKesraApp/HUD/HUDVirtualMemoryCardPresenter.hpp"

#include <cmath>

#include "VexoKesraApp/HUD/HUDColorRules.hpp"
#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Text/ForeignText.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

HUDVirtualMemoryCardPresenter::Model HUDVirtualMemoryCardPresenter::present(const VexoVirtualMemorySummary& summary,
                                                                            bool compact, VexoLanguage language) {
    // Counts as sibling areas when any disk pool, sparse disk or RAM disk is active or mounted.
    const bool siblingAreas = summary.activeDiskPoolCount > 0 || summary.mountedSparseDiskCount > 0 ||
                              summary.mountedRAMDiskCount > 0;
    Model model;
    // Critical pressure wins with the danger colour; otherwise any sibling area turns the tint
    // violet, and plain usage stays cyan.
    model.tint = summary.pressureLevel == "critical" ? VexoGlassTokens::danger()
                 : siblingAreas                       ? HUDColorRules::violet()
                                                      : HUDColorRules::cyan();
    model.title = vexoText("VIRTUAL RAM", "SANAL RAM", language);
    model.valuePoints = compact ? 9.5 : 10;

    // Sums beyond the 64-bit range saturate in the summary; a percentage that is not a finite
    // number shows as 0.
    const double usedPercent = std::isfinite(summary.virtualUsedPercent()) ? summary.virtualUsedPercent() : 0;
    const std::int64_t total = summary.totalVirtualAllocatedBytes();
    const std::int64_t used = summary.totalVirtualUsedBytes();
    // With under one allocated byte the card reads "Standby". Otherwise it shows the usage text
    // with the rounded percentage: 49.5 rounds half away from zero to 50, and a failed rounding
    // shows 0.
    model.valueText = total < 1 ? vexoText("Standby", "Boşta", language)
                                : summary.virtualSpaceUsageText() + " (" +
                                      std::to_string(KesraRounding::halfAwayFromZero(usedPercent).value_or(0)) + "%)";
    // The fraction is clamped to [0, 1]: 130% gives 1 and −5% gives 0.
    model.fillFraction = usedPercent / 100 < 1 ? std::max(0.0, usedPercent / 100) : 1;
    // Any used byte earns a 4-point minimum fill, so tiny usage still shows on the bar.
    model.minimumFill = used >= 1 ? 4 : 0;

    // Only the compact form with no sibling areas leaves the detail out.
    if (!compact || siblingAreas) {
        Detail detail;
        detail.swapText = "Swap " + VexoByteFormatter::format(summary.swapUsedBytes);
        // A sparse disk takes precedence over a disk pool. Its first name is shown, or "vDisk"
        // when no names are listed, followed by actual over virtual size.
        if (summary.mountedSparseDiskCount >= 1) {
            const std::string name =
                summary.sparseDiskNames.empty() ? "vDisk" : ForeignText::printable(summary.sparseDiskNames.front());
            detail.areaText = "• " + name + " " + VexoByteFormatter::format(summary.sparseDiskActualBytes) + "/" +
                              VexoByteFormatter::format(summary.sparseDiskVirtualBytes);
            detail.areaColor = QColor(71, 230, 193);
            detail.areaTruncatesMiddle = true;
        } else if (summary.activeDiskPoolCount >= 1) {
            detail.areaText = "• Pool " + VexoByteFormatter::format(summary.diskPoolActualDiskBytes) + "/" +
                              VexoByteFormatter::format(summary.diskPoolVirtualBytes);
            detail.areaColor = HUDColorRules::violet();
        }
        // The frozen count appears only when at least one app is frozen.
        if (summary.frozenAppCount >= 1) detail.frozenText = "\u2744\uFE0E " + std::to_string(summary.frozenAppCount);
        model.detail = std::move(detail);
    }
    return model;
}

}  // namespace vexo
