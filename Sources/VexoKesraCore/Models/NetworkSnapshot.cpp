/*
 * Builds the not-yet-read network snapshot and converts network snapshots to and from JSON, with
 * keys named after the fields.
 */
#include "VexoKesraCore/Models/NetworkSnapshot.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

NetworkSnapshot NetworkSnapshot::placeholder() {
    NetworkSnapshot out;
    // Zero rates and totals and an absent address come from the defaults. Only the interface name
    // is set, to the same "en0" used when no interface qualifies.
    out.activeInterface = "en0";
    return out;
}

Json JSONCoder<NetworkSnapshot>::encode(const NetworkSnapshot& value) {
    return JSONObjectWriter()
        .field("downloadBytesPerSec", value.downloadBytesPerSec)
        .field("uploadBytesPerSec", value.uploadBytesPerSec)
        .field("sessionDownloadBytes", value.sessionDownloadBytes)
        .field("sessionUploadBytes", value.sessionUploadBytes)
        .field("activeInterface", value.activeInterface)
        .field("localIPAddress", value.localIPAddress)
        .take();
}

NetworkSnapshot JSONCoder<NetworkSnapshot>::decode(const Json& json) {
    const JSONObjectReader r(json);
    // Only the local address is read as optional; the rates, totals and interface name are
    // required.
    return NetworkSnapshot{
        .downloadBytesPerSec = r.required<double>("downloadBytesPerSec"),
        .uploadBytesPerSec = r.required<double>("uploadBytesPerSec"),
        .sessionDownloadBytes = r.required<std::uint64_t>("sessionDownloadBytes"),
        .sessionUploadBytes = r.required<std::uint64_t>("sessionUploadBytes"),
        .activeInterface = r.required<std::string>("activeInterface"),
        .localIPAddress = r.optional<std::string>("localIPAddress"),
    };
}

}  // namespace vexo
