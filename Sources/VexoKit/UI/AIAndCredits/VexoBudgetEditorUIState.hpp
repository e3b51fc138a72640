#pragma once

#include <optional>
#include <string>

#include "VexoKit/Cloud/VexoAppBudgetStatus.hpp"

namespace vexo {

/// What the spending-cap editor keeps between redraws: whether it is open, the two field texts
/// and its one message line.
struct VexoBudgetEditorUIState {
    bool isExpanded = false;
    std::string dailyLimitText;
    std::string monthlyLimitText;
    std::optional<std::string> validationError;
    std::optional<std::string> savedNotice;

    /// Fills both fields from the cap (empty for none) and clears the validation message; the
    /// saved notice stays.
    void hydrate(const std::optional<VexoAppBudgetStatus>& budget);
};

}  // namespace vexo
