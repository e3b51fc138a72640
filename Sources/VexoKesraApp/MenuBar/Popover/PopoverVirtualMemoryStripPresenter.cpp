/*
 * Turns a VexoVirtualMemorySummary, the optional halt status and the install flag into the strip's
 * model. capacityBytes and usedBytes sum the byte figures through a saturating add. present
 * derives the tint, state, texts and bar fill from those sums and from the summary's own percent
 * and usage text.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverVirtualMemoryStripPresenter.hpp"

#include <cmath>
#include <limits>

#include "VexoKesraApp/MenuBar/Popover/PopoverFormat.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

std::int64_t add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // On overflow the sum sticks at the int64 limit on b's side: max plus 1 gives max, and min
    // plus −1 gives min.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::string bytes(std::int64_t count) { return VexoByteFormatter::format(count); }

}  // namespace

std::int64_t PopoverVirtualMemoryStripPresenter::capacityBytes(const VexoVirtualMemorySummary& s) {
    // Swap counts at the larger of its total and used amounts. For example, a 10 GB pool, a 2 GB
    // RAM disk and 1 GB of swap with 3 GB used give 15 GB.
    return add(add(add(s.diskPoolVirtualBytes, s.sparseDiskVirtualBytes), s.ramDiskTotalBytes),
               std::max(s.swapTotalBytes, s.swapUsedBytes));
}

std::int64_t PopoverVirtualMemoryStripPresenter::usedBytes(const VexoVirtualMemorySummary& s) {
    return add(add(add(s.swapUsedBytes, s.diskPoolActualDiskBytes), s.sparseDiskActualBytes), s.ramDiskTotalBytes);
}

PopoverVirtualMemoryStripPresenter::Model PopoverVirtualMemoryStripPresenter::present(
    const VexoVirtualMemorySummary& s, const std::optional<VexoHaltLiveStatus>& haltStatus, bool isVexoMemraInstalled,
    VexoLanguage language) {
    const auto text = [language](std::string_view en, std::string_view tr) { return vexoText(en, tr, language); };
    const bool expanded = s.activeDiskPoolCount > 0 || s.mountedSparseDiskCount > 0 || s.mountedRAMDiskCount > 0;
    const std::int64_t capacity = capacityBytes(s);
    const std::int64_t used = usedBytes(s);
    const double percent = s.virtualUsedPercent();

    Model model;
    // Critical pressure outranks expansion: a mounted pool under critical pressure is still tinted
    // danger.
    model.tint = s.pressureLevel == "critical" ? VexoGlassTokens::danger()
                 : expanded                    ? PopoverFormat::violet()
                                               : PopoverFormat::cyan();
    model.title = text("Virtual RAM Area (VexoMemra)", "Sanal RAM Alanı (VexoMemra)");
    model.stateText = expanded || s.swapUsedBytes >= 1 ? text("ACTIVE", "AÇIK") : text("READY", "HAZIR");
    if (haltStatus && haltStatus->problematicCount >= 1) {
        model.hungChipText = std::to_string(haltStatus->problematicCount) + " " + text("Hung", "Donmuş");
    }
    model.showsDiskLab = isVexoMemraInstalled;
    // Below one byte of capacity the strip shows the standby text and leaves totalText empty,
    // which hides the total.
    if (capacity < 1) {
        model.usageText = text("0 B used (Standby)", "0 B kullanılıyor (Boşta)");
    } else {
        model.usageText = s.virtualSpaceUsageText() + " (" + PopoverFormat::whole(percent) + "%)";
        model.totalText = text("Total ", "Efektif ") + bytes(add(s.physicalTotalBytes, capacity));
    }
    // The percent is capped at 100, and a NaN, infinite or negative percent becomes 0. Any used
    // byte then lifts the fill to at least 4 points.
    model.fillFraction = std::isfinite(percent) ? std::min(percent / 100, 1.0) : 0;
    if (model.fillFraction < 0) model.fillFraction = 0;
    model.minimumFill = used > 0 ? 4 : 0;
    model.swapText = "Swap " + bytes(s.swapUsedBytes) + "/" + bytes(s.swapTotalBytes);
    // A mounted sparse disk takes the line ahead of a pool. When there are no disk names, the disk
    // is called "vDisk".
    if (s.mountedSparseDiskCount >= 1) {
        const std::string name = s.sparseDiskNames.empty() ? "vDisk" : s.sparseDiskNames.front();
        model.diskText = "• " + name + " " + bytes(s.sparseDiskActualBytes) + "/" + bytes(s.sparseDiskVirtualBytes);
        model.diskColor = QColor(71, 230, 193);
    } else if (s.activeDiskPoolCount >= 1) {
        model.diskText = "• Pool " + bytes(s.diskPoolActualDiskBytes) + "/" + bytes(s.diskPoolVirtualBytes);
        model.diskColor = PopoverFormat::violet();
    }
    if (s.frozenAppCount >= 1) model.frozenText = "❄︎ " + std::to_string(s.frozenAppCount);
    return model;
}

}  // namespace vexo
