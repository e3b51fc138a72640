/*
 * Describes, summarises and JSON-codes VexoMemra's live status. The summary methods read only the
 * stored fields: hasVirtualDiskExpansion looks at the three counts, and the two totals add the
 * pool and sparse-disk figures through VexoSuiteLimits::sum, leaving RAM disks out of both. decode
 * checks no field against another, so a count and its list of names or PIDs may disagree.
 */
#include "VexoKit/System/VexoMemraLiveStatus.hpp"

#include "VexoKit/System/VexoSuiteFreshness.hpp"
#include "VexoKit/System/VexoSuiteStatusDate.hpp"
#include "VexoKit/System/VexoSuiteLimits.hpp"

namespace vexo {

bool VexoMemraLiveStatus::hasVirtualDiskExpansion() const {
    // Only the counts decide: a pool with bytes but a count of 0 gives false, while one mounted
    // RAM disk on its own gives true.
    return activeDiskPoolCount > 0 || mountedSparseDiskCount > 0 || mountedRAMDiskCount > 0;
}

std::int64_t VexoMemraLiveStatus::totalVirtualPoolCapacityBytes() const {
    // Capacity is the virtual size of the pools plus the sparse disks, so 8 GiB plus 4 GiB gives
    // 12 GiB; ramDiskTotalBytes is not added.
    return VexoSuiteLimits::sum(diskPoolVirtualBytes, sparseDiskVirtualBytes);
}

std::int64_t VexoMemraLiveStatus::totalVirtualDiskActualBytes() const {
    // The same pairing, for the space that pools and sparse disks take on the real disk.
    return VexoSuiteLimits::sum(diskPoolActualDiskBytes, sparseDiskActualBytes);
}

bool VexoMemraLiveStatus::isFresh(Date now, double maxAgeSeconds) const {
    // Freshness is judged by VexoSuiteFreshness from the timestamp and the sender PID.
    return VexoSuiteFreshness::isFresh(timestamp, senderPID, now, maxAgeSeconds);
}

Json JSONCoder<VexoMemraLiveStatus>::encode(const VexoMemraLiveStatus& v) {
    // Each key matches its member's name; the timestamp goes through VexoSuiteStatusDate and the
    // offload progress through its own type's coding.
    return JSONObjectWriter()
        .field("timestamp", VexoSuiteStatusDate{v.timestamp})
        .field("senderPID", v.senderPID)
        .field("physicalTotalBytes", v.physicalTotalBytes)
        .field("physicalUsedBytes", v.physicalUsedBytes)
        .field("compressedBytes", v.compressedBytes)
        .field("usedPercent", v.usedPercent)
        .field("swapTotalBytes", v.swapTotalBytes)
        .field("swapUsedBytes", v.swapUsedBytes)
        .field("swapFileCount", v.swapFileCount)
        .field("swapEncrypted", v.swapEncrypted)
        .field("pressureLevel", v.pressureLevel)
        .field("healthScore", v.healthScore)
        .field("activeDiskPoolCount", v.activeDiskPoolCount)
        .field("diskPoolVirtualBytes", v.diskPoolVirtualBytes)
        .field("diskPoolActualDiskBytes", v.diskPoolActualDiskBytes)
        .field("diskPoolNames", v.diskPoolNames)
        .field("mountedSparseDiskCount", v.mountedSparseDiskCount)
        .field("sparseDiskVirtualBytes", v.sparseDiskVirtualBytes)
        .field("sparseDiskActualBytes", v.sparseDiskActualBytes)
        .field("sparseDiskNames", v.sparseDiskNames)
        .field("mountedRAMDiskCount", v.mountedRAMDiskCount)
        .field("ramDiskTotalBytes", v.ramDiskTotalBytes)
        .field("ramDiskNames", v.ramDiskNames)
        .field("frozenAppCount", v.frozenAppCount)
        .field("frozenPIDs", v.frozenPIDs)
        .field("reclaimedFromFrozenBytes", v.reclaimedFromFrozenBytes)
        .field("offloadProgress", v.offloadProgress)
        .take();
}

VexoMemraLiveStatus JSONCoder<VexoMemraLiveStatus>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // The braced values follow the 27 members in declaration order. offloadProgress is the only
    // key that may be missing, and every list must be present even when it is empty.
    return {r.required<VexoSuiteStatusDate>("timestamp").value,
            r.required<std::int32_t>("senderPID"),
            r.required<std::int64_t>("physicalTotalBytes"),
            r.required<std::int64_t>("physicalUsedBytes"),
            r.required<std::int64_t>("compressedBytes"),
            r.required<double>("usedPercent"),
            r.required<std::int64_t>("swapTotalBytes"),
            r.required<std::int64_t>("swapUsedBytes"),
            r.required<std::int64_t>("swapFileCount"),
            r.required<bool>("swapEncrypted"),
            r.required<std::string>("pressureLevel"),
            r.required<std::int64_t>("healthScore"),
            r.required<std::int64_t>("activeDiskPoolCount"),
            r.required<std::int64_t>("diskPoolVirtualBytes"),
            r.required<std::int64_t>("diskPoolActualDiskBytes"),
            r.required<std::vector<std::string>>("diskPoolNames"),
            r.required<std::int64_t>("mountedSparseDiskCount"),
            r.required<std::int64_t>("sparseDiskVirtualBytes"),
            r.required<std::int64_t>("sparseDiskActualBytes"),
            r.required<std::vector<std::string>>("sparseDiskNames"),
            r.required<std::int64_t>("mountedRAMDiskCount"),
            r.required<std::int64_t>("ramDiskTotalBytes"),
            r.required<std::vector<std::string>>("ramDiskNames"),
            r.required<std::int64_t>("frozenAppCount"),
            r.required<std::vector<std::int32_t>>("frozenPIDs"),
            r.required<std::int64_t>("reclaimedFromFrozenBytes"),
            r.optional<VexoMemraOffloadLiveProgress>("offloadProgress")};
}

}  // namespace vexo
