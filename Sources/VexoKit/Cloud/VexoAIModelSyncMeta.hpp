/*
 * Declares the catalogue's sync record, with defaulted equality, and its JSON coder.
 */
#pragma once

#include <optional>
#include <string>

#include "VexoKit/Cloud/VexoAICatalogOrigin.hpp"
#include "VexoKit/Utilities/JSONCoderDeclarations.hpp"

namespace vexo {

/// The catalogue's sync record, "sync-meta.json". Times are ISO 8601 texts as written.
struct VexoAIModelSyncMeta {
    // Sent as If-None-Match on unforced syncs when it is not empty.
    std::optional<std::string> etag;
    // lastSyncedAt moves only when a downloaded catalogue is adopted; lastCheckedAt also moves on
    // a 304 reply.
    std::optional<std::string> lastSyncedAt;
    std::optional<std::string> lastCheckedAt;
    std::string sourceUrl;
    std::optional<std::string> catalogVersion;
    VexoAICatalogOrigin origin = VexoAICatalogOrigin::bundled;

    bool operator==(const VexoAIModelSyncMeta&) const = default;
};

template <>
struct JSONCoder<VexoAIModelSyncMeta> {
    static Json encode(const VexoAIModelSyncMeta& value);
    static VexoAIModelSyncMeta decode(const Json& json);
};

}  // namespace vexo
