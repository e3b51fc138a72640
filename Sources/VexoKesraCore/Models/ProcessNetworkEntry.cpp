/*
 * Builds per-process network traffic entries with non-negative rates and converts them to and from
 * JSON, using keys named after the fields.
 */
#include "VexoKesraCore/Models/ProcessNetworkEntry.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <utility>

namespace vexo {

// Example: pid 412, download -3.5 and upload 1200 give id and pid 412, download 0 and upload 1200.
// The byte totals pass through unchanged.
ProcessNetworkEntry ProcessNetworkEntry::make(std::int32_t pid, std::string name, double downloadBytesPerSec,
                                              double uploadBytesPerSec, std::uint64_t totalInBytes,
                                              std::uint64_t totalOutBytes) {
    // The >= 0 test is false for NaN as well as for negatives, which is why both become 0.0.
    return ProcessNetworkEntry{
        .id = pid,
        .pid = pid,
        .name = std::move(name),
        .downloadBytesPerSec = downloadBytesPerSec >= 0 ? downloadBytesPerSec : 0.0,
        .uploadBytesPerSec = uploadBytesPerSec >= 0 ? uploadBytesPerSec : 0.0,
        .totalInBytes = totalInBytes,
        .totalOutBytes = totalOutBytes,
    };
}

Json JSONCoder<ProcessNetworkEntry>::encode(const ProcessNetworkEntry& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("pid", value.pid)
        .field("name", value.name)
        .field("downloadBytesPerSec", value.downloadBytesPerSec)
        .field("uploadBytesPerSec", value.uploadBytesPerSec)
        .field("totalInBytes", value.totalInBytes)
        .field("totalOutBytes", value.totalOutBytes)
        .take();
}

ProcessNetworkEntry JSONCoder<ProcessNetworkEntry>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Decoding bypasses make: id and pid are read separately, and the rates are taken as stored
    // without clamping.
    return ProcessNetworkEntry{
        .id = r.required<std::int32_t>("id"),
        .pid = r.required<std::int32_t>("pid"),
        .name = r.required<std::string>("name"),
        .downloadBytesPerSec = r.required<double>("downloadBytesPerSec"),
        .uploadBytesPerSec = r.required<double>("uploadBytesPerSec"),
        .totalInBytes = r.required<std::uint64_t>("totalInBytes"),
        .totalOutBytes = r.required<std::uint64_t>("totalOutBytes"),
    };
}

}  // namespace vexo
