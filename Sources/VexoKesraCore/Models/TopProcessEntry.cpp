/*
 * Builds a process entry whose id is its pid, and converts entries to and from JSON. make sets
 * every field but startTime, which stays 0 (unknown). The JSON form omits startTime as well, so a
 * decoded entry has startTime 0 and compares unequal to an encoded entry that had a start time.
 * Both id and pid are written, and both are required when reading.
 */
#include "VexoKesraCore/Models/TopProcessEntry.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

#include <utility>

namespace vexo {

TopProcessEntry TopProcessEntry::make(std::int32_t pid, std::string name, std::string executablePath, double cpuPercent,
                                      std::int64_t memoryBytes, std::int32_t threadCount, double diskReadBytesPerSec,
                                      double diskWriteBytesPerSec, double energyImpactScore) {
    // Name and path are taken by value and moved in, so a caller passing temporaries avoids a
    // second copy.
    return TopProcessEntry{
        .id = pid,
        .pid = pid,
        .name = std::move(name),
        .executablePath = std::move(executablePath),
        .cpuPercent = cpuPercent,
        .memoryBytes = memoryBytes,
        .threadCount = threadCount,
        .diskReadBytesPerSec = diskReadBytesPerSec,
        .diskWriteBytesPerSec = diskWriteBytesPerSec,
        .energyImpactScore = energyImpactScore,
    };
}

Json JSONCoder<TopProcessEntry>::encode(const TopProcessEntry& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("pid", value.pid)
        .field("name", value.name)
        .field("executablePath", value.executablePath)
        .field("cpuPercent", value.cpuPercent)
        .field("memoryBytes", value.memoryBytes)
        .field("threadCount", value.threadCount)
        .field("diskReadBytesPerSec", value.diskReadBytesPerSec)
        .field("diskWriteBytesPerSec", value.diskWriteBytesPerSec)
        .field("energyImpactScore", value.energyImpactScore)
        .take();
}

TopProcessEntry JSONCoder<TopProcessEntry>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // id and pid are read separately, and nothing checks that they match.
    return TopProcessEntry{
        .id = r.required<std::int32_t>("id"),
        .pid = r.required<std::int32_t>("pid"),
        .name = r.required<std::string>("name"),
        .executablePath = r.required<std::string>("executablePath"),
        .cpuPercent = r.required<double>("cpuPercent"),
        .memoryBytes = r.required<std::int64_t>("memoryBytes"),
        .threadCount = r.required<std::int32_t>("threadCount"),
        .diskReadBytesPerSec = r.required<double>("diskReadBytesPerSec"),
        .diskWriteBytesPerSec = r.required<double>("diskWriteBytesPerSec"),
        .energyImpactScore = r.required<double>("energyImpactScore"),
    };
}

}  // namespace vexo
