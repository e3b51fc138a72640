/*
 * Builds the short core-count label of a HardwareProfile and converts the profile to and from a
 * JSON object. Encoding writes all ten fields under their own names. Decoding reads every one of
 * them as required, so a document missing any key fails as a whole instead of giving a partly
 * filled profile.
 */
#include "VexoKesraCore/Models/HardwareProfile.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

std::string HardwareProfile::coreSummary() const {
    std::string out = std::to_string(totalCores) + " Core";
    // The split is added only when both cluster counts are positive. With one count reported and
    // the other 0 you get just the total: totalCores 8, performanceCores 8, efficiencyCores 0
    // gives "8 Core".
    if (performanceCores > 0 && efficiencyCores > 0) {
        out += " (" + std::to_string(performanceCores) + "P + " + std::to_string(efficiencyCores) + "E)";
    }
    return out;
}

Json JSONCoder<HardwareProfile>::encode(const HardwareProfile& value) {
    return JSONObjectWriter()
        .field("modelName", value.modelName)
        .field("chipName", value.chipName)
        .field("architecture", value.architecture)
        .field("totalCores", value.totalCores)
        .field("performanceCores", value.performanceCores)
        .field("efficiencyCores", value.efficiencyCores)
        .field("totalMemoryBytes", value.totalMemoryBytes)
        .field("osVersionString", value.osVersionString)
        .field("hostName", value.hostName)
        .field("isAppleSilicon", value.isAppleSilicon)
        .take();
}

// There are no fallbacks here. A profile stored with fewer keys cannot be read back.
HardwareProfile JSONCoder<HardwareProfile>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return HardwareProfile{
        .modelName = r.required<std::string>("modelName"),
        .chipName = r.required<std::string>("chipName"),
        .architecture = r.required<std::string>("architecture"),
        .totalCores = r.required<std::int64_t>("totalCores"),
        .performanceCores = r.required<std::int64_t>("performanceCores"),
        .efficiencyCores = r.required<std::int64_t>("efficiencyCores"),
        .totalMemoryBytes = r.required<std::int64_t>("totalMemoryBytes"),
        .osVersionString = r.required<std::string>("osVersionString"),
        .hostName = r.required<std::string>("hostName"),
        .isAppleSilicon = r.required<bool>("isAppleSilicon"),
    };
}

}  // namespace vexo
