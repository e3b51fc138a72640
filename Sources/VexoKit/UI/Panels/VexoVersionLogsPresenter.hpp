#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QColor>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoLogLevel.hpp"
#include "VexoKit/System/VexoReleaseLogRecord.hpp"

namespace vexo {

/// The rules and texts of the version and logs panel.
struct VexoVersionLogsPresenter {
    /// How many log rows the panel shows and how many lines Copy takes.
    static constexpr std::size_t shownEntries = 120;
    static constexpr std::size_t copiedEntries = 250;

    /// A log row's time: the up to 8 characters after the first "T" of the timestamp, else its
    /// first 8 characters ("2025-03-01T09:15:30.123Z" → "09:15:30").
    static std::string timeText(std::string_view timestamp);
    /// debug muted, info success, warn warning, error danger.
    static QColor levelColor(VexoLogLevel level);
    /// The filter's four choices in order: "All" (translated), "INFO+", "WARN+", "ERROR".
    static std::vector<std::pair<VexoLogLevel, std::string>> filterOptions(VexoLanguage language);
    /// "Build 1234 · minor/Added".
    static std::string releaseBuildText(const VexoReleaseLogRecord& record);
    /// The sheet's title: the name, " · " and "Version & Logs".
    static std::string headerTitle(const std::string& appName, VexoLanguage language);
    /// The Copy button's title: "Copy", or "Copied" once used.
    static std::string copyTitle(bool copied, VexoLanguage language);
};

}  // namespace vexo
