#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "VexoKit/System/VexoBundle.hpp"
#include "VexoKit/System/VexoReleaseLogRecord.hpp"

namespace vexo {

/// Reads an application's release history: a UTF-8 file of one JSON record per line.
struct VexoReleaseLogReader {
    /// The records of the file in reverse file order (last line first), keeping only those whose
    /// `app` equals `appName` ignoring case when a name is given. Lines that do not decode are
    /// skipped; a missing, unreadable, ill-formed or empty file gives no record.
    static std::vector<VexoReleaseLogRecord> load(const std::filesystem::path& file,
                                                  const std::optional<std::string>& appName);
    /// `load` of the bundle's resource "release-log.jsonl"; no record without the resource.
    static std::vector<VexoReleaseLogRecord> loadBundled(const std::optional<std::string>& appName,
                                                         const VexoBundle& bundle);
};

}  // namespace vexo
