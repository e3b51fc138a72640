/*
 * Builds the report a snapshot carries before scoring and converts reports to and from JSON,
 * including the nested insight list.
 */
#include "VexoKesraCore/Models/SystemHealthReport.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

SystemHealthReport SystemHealthReport::placeholder() {
    // A score of 100 sits at the top of the computed 5...100 range and is paired with English and
    // Turkish status text.
    return SystemHealthReport{.score = 100, .statusEN = "Optimal", .statusTR = "Mükemmel", .insights = {}};
}

Json JSONCoder<SystemHealthReport>::encode(const SystemHealthReport& value) {
    return JSONObjectWriter()
        .field("score", value.score)
        .field("statusEN", value.statusEN)
        .field("statusTR", value.statusTR)
        .field("insights", value.insights)
        .take();
}

SystemHealthReport JSONCoder<SystemHealthReport>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // All four keys are required, including the insight list.
    return SystemHealthReport{
        .score = r.required<std::int64_t>("score"),
        .statusEN = r.required<std::string>("statusEN"),
        .statusTR = r.required<std::string>("statusTR"),
        .insights = r.required<std::vector<DiagnosticInsight>>("insights"),
    };
}

}  // namespace vexo
