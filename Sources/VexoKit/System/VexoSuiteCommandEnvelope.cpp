/*
 * Converts a command envelope to and from a JSON object whose keys are the member names. Encoding
 * wraps the timestamp in VexoSuiteDate, so it is written in the suite's whole-second UTC text.
 * Decoding reads the same keys back: the timestamp through VexoSuiteDate's strict parser, the
 * three trailing members through optional lookups.
 */
#include "VexoKit/System/VexoSuiteCommandEnvelope.hpp"

#include "VexoKit/System/VexoSuiteDate.hpp"

namespace vexo {

Json JSONCoder<VexoSuiteCommandEnvelope>::encode(const VexoSuiteCommandEnvelope& envelope) {
    return JSONObjectWriter()
        .field("id", envelope.id)
        .field("timestamp", VexoSuiteDate{envelope.timestamp})
        .field("sourceApp", envelope.sourceApp)
        .field("targetApp", envelope.targetApp)
        .field("kind", envelope.kind)
        .field("targetPID", envelope.targetPID)
        .field("targetName", envelope.targetName)
        .field("payload", envelope.payload)
        .take();
}

VexoSuiteCommandEnvelope JSONCoder<VexoSuiteCommandEnvelope>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // The braced list fills the struct by position, so its order must follow the declaration order
    // in the header; sourceApp and targetApp share a type, so a swap in either place would still
    // compile and would quietly exchange them.
    return {
        r.required<UUID>("id"),
        r.required<VexoSuiteDate>("timestamp").value,
        r.required<VexoSuiteApp>("sourceApp"),
        r.required<VexoSuiteApp>("targetApp"),
        r.required<VexoSuiteCommandKind>("kind"),
        r.optional<std::int32_t>("targetPID"),
        r.optional<std::string>("targetName"),
        r.optional<std::string>("payload"),
    };
}

}  // namespace vexo
