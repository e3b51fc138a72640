/*
 * Filters picker rows. The category check runs first and can reject outright. The query is then
 * trimmed, lowercased and searched as a substring in each lowercased text field and in each tag.
 */
#include "VexoKit/Cloud/VexoUnifiedModelRowItem.hpp"

#include "VexoKit/Utilities/UnicodeText.hpp"

namespace vexo {

namespace {

bool admits(VexoAIModelFilterCategory category, const VexoUnifiedModelRowItem& row) {
    switch (category) {
        case VexoAIModelFilterCategory::all:
            return true;
        case VexoAIModelFilterCategory::morvane:
            return row.isMorvaneManaged;
        case VexoAIModelFilterCategory::cloud:
            return !row.isLocal;
        case VexoAIModelFilterCategory::local:
            return row.isLocal;
        case VexoAIModelFilterCategory::installed:
            return row.isInstalledLocally;
        case VexoAIModelFilterCategory::reasoning:
            return row.supportsReasoning;
        case VexoAIModelFilterCategory::vision:
            return row.supportsVision;
    }
    // Reached only for a category value outside the listed ones, which admits no row.
    return false;
}

}  // namespace

bool VexoUnifiedModelRowItem::matches(VexoAIModelFilterCategory category, std::string_view query) const {
    if (!admits(category, *this)) return false;
    const std::string key = UnicodeText::lowercased(UnicodeText::trimWhitespaceAndNewlines(query));
    // A blank or all-whitespace query matches every row the category admits.
    if (key.empty()) return true;
    // Each field is lowercased on every call. The query " FAST " becomes "fast" and matches the
    // display name "Doc Fast".
    const auto contains = [&](std::string_view field) {
        return UnicodeText::lowercased(field).find(key) != std::string::npos;
    };
    if (contains(displayName) || contains(apiModelId) || contains(vendor) || contains(providerId) ||
        contains(summaryText)) {
        return true;
    }
    for (const auto& tag : tags) {
        if (contains(tag)) return true;
    }
    return false;
}

}  // namespace vexo
