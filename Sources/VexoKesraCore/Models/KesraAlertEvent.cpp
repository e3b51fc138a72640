/*
 * Converts a KesraAlertEvent to and from a JSON object with one key per field. Decoding requires
 * every key, including kind, severity and both message texts, so an event missing any of them
 * fails instead of being filled with defaults.
 */
#include "VexoKesraCore/Models/KesraAlertEvent.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

// Both language texts are written, so a decoded event carries the same English and Turkish wording
// it was raised with.
Json JSONCoder<KesraAlertEvent>::encode(const KesraAlertEvent& value) {
    return JSONObjectWriter()
        .field("id", value.id)
        .field("timestamp", value.timestamp)
        .field("kind", value.kind)
        .field("severity", value.severity)
        .field("measuredValue", value.measuredValue)
        .field("thresholdValue", value.thresholdValue)
        .field("messageEN", value.messageEN)
        .field("messageTR", value.messageTR)
        .take();
}

KesraAlertEvent JSONCoder<KesraAlertEvent>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return KesraAlertEvent{
        .id = r.required<UUID>("id"),
        .timestamp = r.required<Date>("timestamp"),
        .kind = r.required<KesraAlertKind>("kind"),
        .severity = r.required<KesraAlertSeverity>("severity"),
        .measuredValue = r.required<double>("measuredValue"),
        .thresholdValue = r.required<double>("thresholdValue"),
        .messageEN = r.required<std::string>("messageEN"),
        .messageTR = r.required<std::string>("messageTR"),
    };
}

}  // namespace vexo
