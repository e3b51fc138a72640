/*
 * Derives the headline used-memory percentage, supplies the placeholder snapshot and converts
 * snapshots to and from JSON. Encoding writes all thirteen fields. Decoding requires each one, so
 * any missing key fails the whole snapshot.
 */
#include "VexoKesraCore/Models/MemorySnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

double MemorySnapshot::usedPercent() const {
    // A zero or negative total would divide to infinity or flip the sign, so 0 is returned first.
    if (totalBytes < 1) return 0;
    const double p = static_cast<double>(usedBytes) / static_cast<double>(totalBytes) * 100;
    // Written as !(p >= 0) so that NaN, which fails every comparison, maps to 0 together with
    // negative results from a negative usedBytes.
    if (!(p >= 0)) return 0;
    // Clamps when used exceeds total: 17e9 used of 16e9 gives 106.25, which becomes 100, while 8e9
    // of 16e9 gives 50.
    if (p >= 100) return 100;
    return p;
}

MemorySnapshot MemorySnapshot::placeholder() {
    // Value-initialisation sets every field to its zero default. For pressureLevel that is its
    // first case, normal.
    return MemorySnapshot{};
}

Json JSONCoder<MemorySnapshot>::encode(const MemorySnapshot& value) {
    return JSONObjectWriter()
        .field("totalBytes", value.totalBytes)
        .field("usedBytes", value.usedBytes)
        .field("appBytes", value.appBytes)
        .field("wiredBytes", value.wiredBytes)
        .field("compressedBytes", value.compressedBytes)
        .field("cachedBytes", value.cachedBytes)
        .field("freeBytes", value.freeBytes)
        .field("swapTotalBytes", value.swapTotalBytes)
        .field("swapUsedBytes", value.swapUsedBytes)
        .field("pressureLevel", value.pressureLevel)
        .field("pressurePercent", value.pressurePercent)
        .field("pageInsPerSec", value.pageInsPerSec)
        .field("pageOutsPerSec", value.pageOutsPerSec)
        .take();
}

MemorySnapshot JSONCoder<MemorySnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return MemorySnapshot{
        .totalBytes = r.required<std::int64_t>("totalBytes"),
        .usedBytes = r.required<std::int64_t>("usedBytes"),
        .appBytes = r.required<std::int64_t>("appBytes"),
        .wiredBytes = r.required<std::int64_t>("wiredBytes"),
        .compressedBytes = r.required<std::int64_t>("compressedBytes"),
        .cachedBytes = r.required<std::int64_t>("cachedBytes"),
        .freeBytes = r.required<std::int64_t>("freeBytes"),
        .swapTotalBytes = r.required<std::int64_t>("swapTotalBytes"),
        .swapUsedBytes = r.required<std::int64_t>("swapUsedBytes"),
        .pressureLevel = r.required<MemoryPressureLevel>("pressureLevel"),
        .pressurePercent = r.required<double>("pressurePercent"),
        .pageInsPerSec = r.required<double>("pageInsPerSec"),
        .pageOutsPerSec = r.required<double>("pageOutsPerSec"),
    };
}

}  // namespace vexo
