/*
 * Derives used bytes and a used percentage for a mounted volume from its capacity, available and
 * reserved byte counts, and converts the record to and from JSON. `usedPercent` builds on
 * `usedBytes`, so both share its clamping: available space at or above capacity gives 0 used, an
 * overflowing subtraction saturates, and the reserve is clamped into 0...used before it is taken
 * off. `reservedBytes` is the only optional JSON key.
 */
#include "VexoKesraCore/Models/VolumeUsageEntry.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <algorithm>
#include <limits>

namespace vexo {

// Example: total 1000, available 300 and reserve 100 give 700 - 100 = 600. A reserve of 900 is
// clamped to 700, giving 0.
std::int64_t VolumeUsageEntry::usedBytes() const {
    if (availableBytes >= totalBytes) return 0;
    std::int64_t used = 0;
    // A negative available count can push total minus available past the int64 range. In that case
    // the result saturates at the largest int64 instead of wrapping.
    if (__builtin_sub_overflow(totalBytes, availableBytes, &used)) return std::numeric_limits<std::int64_t>::max();
    return used - std::clamp<std::int64_t>(reservedBytes.value_or(0), 0, used);
}

double VolumeUsageEntry::usedPercent() const {
    if (totalBytes < 1) return 0;
    const double used = static_cast<double>(usedBytes());
    // Negative available space counts as 0. Example: used 600 plus available 300 gives usable 900,
    // so the share is 66.67%.
    const double usable = used + static_cast<double>(std::max<std::int64_t>(availableBytes, 0));
    // Guards the division. Total 1000, available 0 and reserve 1000 give used 0 and usable 0,
    // which returns 0.
    if (!(usable > 0)) return 0;
    const double p = used / usable * 100;
    return std::min(p >= 0 ? p : 0.0, 100.0);
}

Json JSONCoder<VolumeUsageEntry>::encode(const VolumeUsageEntry& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("name", value.name)
        .field("mountPath", value.mountPath)
        .field("totalBytes", value.totalBytes)
        .field("availableBytes", value.availableBytes)
        .field("isInternal", value.isInternal)
        .field("reservedBytes", value.reservedBytes)
        .take();
}

VolumeUsageEntry JSONCoder<VolumeUsageEntry>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return VolumeUsageEntry{
        .id = r.required<std::string>("id"),
        .name = r.required<std::string>("name"),
        .mountPath = r.required<std::string>("mountPath"),
        .totalBytes = r.required<std::int64_t>("totalBytes"),
        .availableBytes = r.required<std::int64_t>("availableBytes"),
        .isInternal = r.required<bool>("isInternal"),
        .reservedBytes = r.optional<std::int64_t>("reservedBytes"),
    };
}

}  // namespace vexo
