/*
 * Derives the summary's percentages, totals and display texts from its raw byte and count fields,
 * and builds the placeholder shown before any reading. The totals build on one another: VexoMemra
 * capacity feeds the allocated total, which feeds the effective capacity. Used totals likewise
 * feed effective use. Every sum goes through VexoSuiteLimits::sum and every ratio through the
 * local percent helper.
 */
#include "VexoKit/System/VexoVirtualMemorySummary.hpp"

#include <algorithm>

#include "VexoKit/System/VexoSuiteLimits.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {
namespace {

// A whole below one byte yields 0 instead of dividing. For example, 3 GB of 8 GB gives 37.5, and a
// part above its whole clamps to 100.
double percent(std::int64_t part, std::int64_t whole) {
    if (whole < 1) return 0;
    return VexoSuiteLimits::clamp(static_cast<double>(part) / static_cast<double>(whole) * 100.0, 0, 100);
}

}  // namespace

VexoVirtualMemorySummary VexoVirtualMemorySummary::placeholder(std::int64_t physicalTotalBytes) {
    VexoVirtualMemorySummary summary;
    summary.physicalTotalBytes = physicalTotalBytes;
    summary.swapEncrypted = true;
    summary.pressureLevel = "normal";
    return summary;
}

// Configured swap counts as active even with nothing in use.
bool VexoVirtualMemorySummary::isSwapActive() const {
    return swapUsedBytes >= 1 || swapTotalBytes > 0;
}

bool VexoVirtualMemorySummary::isVexoMemraVirtualExpansionActive() const {
    return activeDiskPoolCount >= 1 || mountedSparseDiskCount >= 1 || mountedRAMDiskCount > 0;
}

// Unlike isSwapActive, configured but unused swap does not count here; only swap in use does.
bool VexoVirtualMemorySummary::isAnyVirtualMemoryActive() const {
    return activeDiskPoolCount >= 1 || mountedSparseDiskCount >= 1 || mountedRAMDiskCount >= 1 || swapUsedBytes > 0;
}

double VexoVirtualMemorySummary::physicalUsedPercent() const {
    return percent(physicalUsedBytes, physicalTotalBytes);
}

double VexoVirtualMemorySummary::swapUsedPercent() const {
    return percent(swapUsedBytes, swapTotalBytes);
}

std::int64_t VexoVirtualMemorySummary::totalVexoMemraVirtualCapacityBytes() const {
    return VexoSuiteLimits::sum(VexoSuiteLimits::sum(diskPoolVirtualBytes, sparseDiskVirtualBytes), ramDiskTotalBytes);
}

std::int64_t VexoVirtualMemorySummary::totalVirtualAllocatedBytes() const {
    // Swap adds the larger of its total and used figures, so used swap above the reported total
    // still counts. For example, a 10 GB pool with 2 GB swap total and 3 GB used gives 13 GB.
    return VexoSuiteLimits::sum(totalVexoMemraVirtualCapacityBytes(), std::max(swapTotalBytes, swapUsedBytes));
}

std::int64_t VexoVirtualMemorySummary::totalVirtualUsedBytes() const {
    using L = VexoSuiteLimits;
    return L::sum(L::sum(L::sum(swapUsedBytes, diskPoolActualDiskBytes), sparseDiskActualBytes), ramDiskTotalBytes);
}

double VexoVirtualMemorySummary::virtualUsedPercent() const {
    // Used counts on-disk bytes while allocated counts virtual sizes, so this shows how much of
    // the promised space is really consumed.
    return percent(totalVirtualUsedBytes(), totalVirtualAllocatedBytes());
}

std::int64_t VexoVirtualMemorySummary::totalEffectiveMemoryCapacityBytes() const {
    return VexoSuiteLimits::sum(physicalTotalBytes, totalVirtualAllocatedBytes());
}

std::int64_t VexoVirtualMemorySummary::totalEffectiveUsedBytes() const {
    return VexoSuiteLimits::sum(physicalUsedBytes, totalVirtualUsedBytes());
}

std::string VexoVirtualMemorySummary::virtualSpaceUsageText() const {
    const auto allocated = totalVirtualAllocatedBytes();
    // Avoids a ratio against zero allocation.
    if (allocated < 1) return "0 B";
    return VexoByteFormatter::format(totalVirtualUsedBytes()) + " / " + VexoByteFormatter::format(allocated);
}

// Uses decimal units. For example, 2.5e9 used bytes gives "2.5G", 150e9 gives "150G" and 400e6
// gives "400M".
std::string VexoVirtualMemorySummary::compactVirtualUsedToken() const {
    const auto used = totalVirtualUsedBytes();
    if (used >= 1) {
        const double gigabytes = static_cast<double>(used) / 1e9;
        if (gigabytes >= 100) return CLocaleFormat::fixed(gigabytes, 0) + "G";
        if (gigabytes >= 1) return CLocaleFormat::fixed(gigabytes, 1) + "G";
        return CLocaleFormat::fixed(static_cast<double>(used) / 1e6, 0) + "M";
    }
    // With nothing used, the token shows capacity instead, in whole gigabytes from 10 up. For
    // example, 12.3e9 gives "12G" and 4.5e9 gives "4.5G".
    const auto capacity = totalVirtualAllocatedBytes();
    if (capacity < 1) return "0G";
    const double gigabytes = static_cast<double>(capacity) / 1e9;
    return CLocaleFormat::fixed(gigabytes, gigabytes >= 10 ? 0 : 1) + "G";
}

std::string VexoVirtualMemorySummary::compactBadgeText() const {
    std::vector<std::string> parts;
    if (activeDiskPoolCount >= 1) parts.push_back("Pool " + VexoByteFormatter::format(diskPoolVirtualBytes));
    if (mountedSparseDiskCount > 0) parts.push_back("vDisk " + VexoByteFormatter::format(sparseDiskVirtualBytes));
    if (mountedRAMDiskCount > 0) parts.push_back("RAMDisk " + VexoByteFormatter::format(ramDiskTotalBytes));
    if (swapUsedBytes >= 1) {
        parts.push_back("Swap " + VexoByteFormatter::format(swapUsedBytes));
    } else if (swapTotalBytes >= 1 && parts.empty()) {
        parts.push_back("Swap 0 B / " + VexoByteFormatter::format(swapTotalBytes));
    }
    std::string text;
    // Separators go only between entries; no sources give an empty string.
    for (const auto& part : parts) text += (text.empty() ? "" : " + ") + part;
    return text;
}

}  // namespace vexo
