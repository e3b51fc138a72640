#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

/// What a feedback report is about. The raw value is also its identifier.
enum class VexoFeedbackKind { bug, feature, newApp, general };

template <>
struct EnumTraits<VexoFeedbackKind> {
    static constexpr std::array cases{
        EnumCase{VexoFeedbackKind::bug, "bug"},
        EnumCase{VexoFeedbackKind::feature, "feature"},
        EnumCase{VexoFeedbackKind::newApp, "new_app"},
        EnumCase{VexoFeedbackKind::general, "general"},
    };
};

/// "Bug Report", "Feature & Improvement", "New App Idea", "General Feedback" in `language`.
std::string title(VexoFeedbackKind kind, VexoLanguage language);
/// The system symbol of the kind ("ladybug.fill", "sparkles", …).
std::string_view symbolName(VexoFeedbackKind kind);

}  // namespace vexo
