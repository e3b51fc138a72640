/*
 * Provides the fixed texts and rules of the version and logs panel as stateless static functions:
 * the time of a log row, level colours, the level filter choices, release build lines, and the
 * sheet and Copy titles. Time text is cut by user-perceived characters through the grapheme
 * boundaries, not by bytes, so a multi-byte character is never split.
 */
#include "VexoKit/UI/Panels/VexoVersionLogsPresenter.hpp"

#include <vector>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/Graphemes.hpp"

namespace vexo {

namespace {

/// The first `count` user-perceived characters of `text`.
std::string prefixCharacters(std::string_view text, std::size_t count) {
    // The cluster count is one less than the number of boundaries, so the list includes the end
    // offset. boundaries[count] is the byte offset just past the first count clusters.
    std::vector<std::size_t> boundaries;
    Graphemes::boundaries(text, boundaries);
    const std::size_t clusters = boundaries.size() - 1;
    // Text that is short enough, including empty text, is returned whole.
    if (clusters <= count) return std::string(text);
    return std::string(text.substr(0, boundaries[count]));
}

}  // namespace

std::string VexoVersionLogsPresenter::timeText(std::string_view timestamp) {
    // For example, "2025-03-01T09:15:30.123Z" has its T at index 10. The code keeps
    // "09:15:30.123Z" and cuts it to 8 clusters. Only the first T counts. Without a T, the start
    // of the whole string is cut instead.
    if (const auto t = timestamp.find('T'); t != std::string_view::npos) return prefixCharacters(timestamp.substr(t + 1), 8);
    return prefixCharacters(timestamp, 8);
}

QColor VexoVersionLogsPresenter::levelColor(VexoLogLevel level) {
    switch (level) {
        case VexoLogLevel::debug: return VexoGlassTokens::textMuted();
        case VexoLogLevel::info: return VexoGlassTokens::success();
        case VexoLogLevel::warn: return VexoGlassTokens::warning();
        case VexoLogLevel::error: return VexoGlassTokens::danger();
    }
    // Reached only for a value outside the four enumerators, such as a cast integer. It falls back
    // to the debug colour.
    return VexoGlassTokens::textMuted();
}

std::vector<std::pair<VexoLogLevel, std::string>> VexoVersionLogsPresenter::filterOptions(VexoLanguage language) {
    // Each option's level is the lowest level it shows. Only the All label goes through vexoText;
    // the level names are the same in every language.
    return {{VexoLogLevel::debug, vexoText("All", "Tümü", language)},
            {VexoLogLevel::info, "INFO+"},
            {VexoLogLevel::warn, "WARN+"},
            {VexoLogLevel::error, "ERROR"}};
}

std::string VexoVersionLogsPresenter::releaseBuildText(const VexoReleaseLogRecord& record) {
    // For example, toBuild 57, bumpKind "patch" and section "Fixed" give "Build 57 · patch/Fixed".
    return "Build " + std::to_string(record.toBuild) + " · " + record.bumpKind + "/" + record.section;
}

std::string VexoVersionLogsPresenter::headerTitle(const std::string& appName, VexoLanguage language) {
    return appName + " · " + vexoText("Version & Logs", "Sürüm & Loglar", language);
}

std::string VexoVersionLogsPresenter::copyTitle(bool copied, VexoLanguage language) {
    return copied ? vexoText("Copied", "Kopyalandı", language) : vexoText("Copy", "Kopyala", language);
}

}  // namespace vexo
