/*
 * Finds the powercap zones whose entry starts with "intel-rapl:" under a SysRoot. `present` only
 * looks at the directory listing. `list` also reads each zone's name, test-reads its energy
 * counter and records its optional maximum range. Because SysRoot::list sorts, zones come out in
 * name order.
 */
#include "Platform/Support/RaplZones.hpp"

#include <algorithm>
#include <string_view>

namespace vexo::platform {

namespace {

constexpr std::string_view kPowercap = "sys/class/powercap";
constexpr std::string_view kRaplPrefix = "intel-rapl:";

// Compares only the first prefix-length characters; substr clamps on a shorter entry, so "intel"
// simply compares unequal instead of throwing.
bool isRaplZone(std::string_view entry) {
    return entry.substr(0, kRaplPrefix.size()) == kRaplPrefix;
}

}  // namespace

bool RaplZones::present(const SysRoot& root) {
    const auto entries = root.list(kPowercap);
    return std::any_of(entries.begin(), entries.end(), [](const std::string& entry) { return isRaplZone(entry); });
}

std::vector<RaplZones::Zone> RaplZones::list(const SysRoot& root) {
    std::vector<Zone> zones;
    for (auto& entry : root.list(kPowercap)) {
        if (!isRaplZone(entry)) continue;
        std::string directory = std::string(kPowercap) + "/" + entry;
        auto name = root.readTrimmed(directory + "/name");
        // A zone whose name file cannot be read is left out entirely rather than listed without a
        // name.
        if (!name) continue;
        Zone zone;
        zone.entry = std::move(entry);
        zone.directory = std::move(directory);
        zone.name = std::move(*name);
        // One test read decides readability: a permission error, a missing file or unparsable text
        // all leave false.
        zone.energyReadable = root.readUInt64(zone.energyPath()).has_value();
        zone.maxEnergyRangeMicrojoules = root.readUInt64(zone.directory + "/max_energy_range_uj");
        zones.push_back(std::move(zone));
    }
    return zones;
}

}  // namespace vexo::platform
