#pragma once

#include <vector>

#include "VexoKit/System/VexoLogEntry.hpp"
#include "VexoKit/System/VexoLogLevel.hpp"
#include "VexoKit/System/VexoReleaseLogRecord.hpp"

namespace vexo {

/// What the version and logs panel shows: the level filter, the log entries (newest first), the
/// release records, and whether Copy has been used. Lives as long as the panel.
struct VexoVersionLogsViewState {
    VexoLogLevel selectedMinLevel = VexoLogLevel::debug;
    std::vector<VexoLogEntry> entries;
    std::vector<VexoReleaseLogRecord> releases;
    bool copiedToast = false;
};

}  // namespace vexo
