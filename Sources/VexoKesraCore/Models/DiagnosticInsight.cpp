/*
 * Converts one diagnostic finding to and from JSON. Both language variants of the title and the
 * detail are kept under their own keys.
 */
#include "VexoKesraCore/Models/DiagnosticInsight.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<DiagnosticInsight>::encode(const DiagnosticInsight& value) {
    // Writes the strings as stored; `culpritPID` is passed as the optional it is.
    return JSONObjectWriter()
        .field("id", value.id)
        .field("severity", value.severity)
        .field("titleEN", value.titleEN)
        .field("titleTR", value.titleTR)
        .field("detailEN", value.detailEN)
        .field("detailTR", value.detailTR)
        .field("culpritPID", value.culpritPID)
        .take();
}

DiagnosticInsight JSONCoder<DiagnosticInsight>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Only `culpritPID` may be missing when reading. `severity` is read as the enum, and the other
    // fields as strings.
    return DiagnosticInsight{
        .id = r.required<std::string>("id"),
        .severity = r.required<DiagnosticSeverity>("severity"),
        .titleEN = r.required<std::string>("titleEN"),
        .titleTR = r.required<std::string>("titleTR"),
        .detailEN = r.required<std::string>("detailEN"),
        .detailTR = r.required<std::string>("detailTR"),
        .culpritPID = r.optional<std::int32_t>("culpritPID"),
    };
}

}  // namespace vexo
