/*
 * Loads the cap editor's two field texts from an optional budget, turning each limit into editable
 * text through the credits formatter.
 */
#include "VexoKit/UI/AIAndCredits/VexoBudgetEditorUIState.hpp"

#include "VexoKit/UI/AIAndCredits/VexoCreditsUIFormatter.hpp"

namespace vexo {

void VexoBudgetEditorUIState::hydrate(const std::optional<VexoAppBudgetStatus>& budget) {
    // A missing budget passes nullopt for both limits, so it fills the fields the same way as a
    // budget with no cap.
    dailyLimitText = VexoCreditsUIFormatter::editableNumberText(budget ? budget->dailyLimitCredits : std::nullopt);
    monthlyLimitText = VexoCreditsUIFormatter::editableNumberText(budget ? budget->monthlyLimitCredits : std::nullopt);
    validationError.reset();
}

}  // namespace vexo
