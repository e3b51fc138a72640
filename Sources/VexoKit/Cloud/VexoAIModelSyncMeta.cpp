/*
 * Converts the sync record to and from its JSON object, with keys named like the fields. Decoding
 * requires only `sourceUrl` and `origin`; a meta file missing either fails to decode, and
 * loadCurrent() treats that as no record.
 */
#include "VexoKit/Cloud/VexoAIModelSyncMeta.hpp"

#include "VexoKit/Utilities/JSONCoding.hpp"

namespace vexo {

Json JSONCoder<VexoAIModelSyncMeta>::encode(const VexoAIModelSyncMeta& v) {
    return JSONObjectWriter()
        .field("etag", v.etag)
        .field("lastSyncedAt", v.lastSyncedAt)
        .field("lastCheckedAt", v.lastCheckedAt)
        .field("sourceUrl", v.sourceUrl)
        .field("catalogVersion", v.catalogVersion)
        .field("origin", v.origin)
        .take();
}

VexoAIModelSyncMeta JSONCoder<VexoAIModelSyncMeta>::decode(const Json& json) {
    const JSONObjectReader r(json);
    return {r.optional<std::string>("etag"),           r.optional<std::string>("lastSyncedAt"),
            r.optional<std::string>("lastCheckedAt"),  r.required<std::string>("sourceUrl"),
            r.optional<std::string>("catalogVersion"), r.required<VexoAICatalogOrigin>("origin")};
}

}  // namespace vexo
