/*
 * Picks the primary volume of a disk sample, builds the placeholder, and converts the sample to
 * and from JSON. The nested volume list and the NVMe health are handled by their own coders.
 */
#include "VexoKesraCore/Models/DiskSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

std::optional<VolumeUsageEntry> DiskSnapshot::primaryVolume() const {
    // An exact match on "/" wins wherever it sits, so the result does not depend on the list being
    // sorted. For the list "/Volumes/Data", "/", it returns the second entry.
    for (const auto& volume : volumes) {
        if (volume.mountPath == "/") return volume;
    }
    if (volumes.empty()) return std::nullopt;
    // With no root mount, the first listed volume is returned as a copy.
    return volumes.front();
}

DiskSnapshot DiskSnapshot::placeholder() {
    DiskSnapshot out;
    // `smart` is set to the explicit unavailable form instead of keeping its default-constructed
    // value.
    out.smart = NVMeSmartSnapshot::unavailable();
    return out;
}

Json JSONCoder<DiskSnapshot>::encode(const DiskSnapshot& value) {
    return JSONObjectWriter()
        .field("readBytesPerSec", value.readBytesPerSec)
        .field("writeBytesPerSec", value.writeBytesPerSec)
        .field("readIOPS", value.readIOPS)
        .field("writeIOPS", value.writeIOPS)
        .field("totalReadBytes", value.totalReadBytes)
        .field("totalWrittenBytes", value.totalWrittenBytes)
        .field("volumes", value.volumes)
        .field("smart", value.smart)
        .take();
}

DiskSnapshot JSONCoder<DiskSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return DiskSnapshot{
        .readBytesPerSec = r.required<double>("readBytesPerSec"),
        .writeBytesPerSec = r.required<double>("writeBytesPerSec"),
        .readIOPS = r.required<double>("readIOPS"),
        .writeIOPS = r.required<double>("writeIOPS"),
        .totalReadBytes = r.required<std::uint64_t>("totalReadBytes"),
        .totalWrittenBytes = r.required<std::uint64_t>("totalWrittenBytes"),
        .volumes = r.required<std::vector<VolumeUsageEntry>>("volumes"),
        .smart = r.required<NVMeSmartSnapshot>("smart"),
    };
}

}  // namespace vexo
