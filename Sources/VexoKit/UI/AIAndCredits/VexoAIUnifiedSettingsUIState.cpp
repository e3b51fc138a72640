/*
 * Implements the setters of the AI settings card's view state. Every setter passes its new value
 * through one shared template. That template stores the value and emits `changed` only when the
 * value differs from the stored one, so listeners get exactly one signal per real change.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsUIState.hpp"

#include <utility>

namespace vexo {

VexoAIUnifiedSettingsUIState::VexoAIUnifiedSettingsUIState(QObject* parent) : VexoLanguageAwareUIState(parent) {}

template <class T>
void VexoAIUnifiedSettingsUIState::assign(T& field, T value) {
    // Equal values return before storing or emitting, so setting the same search text twice raises
    // no second `changed` and bound views do not redraw.
    if (field == value) return;
    // Moving is only for the strings and the optional; the enum and bools are copied.
    field = std::move(value);
    emit changed();
}

void VexoAIUnifiedSettingsUIState::setSearchQuery(std::string value) { assign(searchQuery_, std::move(value)); }
void VexoAIUnifiedSettingsUIState::setSelectedCategory(VexoAIModelFilterCategory value) {
    assign(selectedCategory_, value);
}
void VexoAIUnifiedSettingsUIState::setAPIKeyInput(std::string value) { assign(apiKeyInput_, std::move(value)); }
void VexoAIUnifiedSettingsUIState::setAPIKeyFeedback(std::optional<std::string> value) {
    assign(apiKeyFeedback_, std::move(value));
}
void VexoAIUnifiedSettingsUIState::setShowBudgetEditor(bool value) { assign(showBudgetEditor_, value); }
void VexoAIUnifiedSettingsUIState::setShowAllModels(bool value) { assign(showAllModels_, value); }
void VexoAIUnifiedSettingsUIState::setShowOwnKeySection(bool value) { assign(showOwnKeySection_, value); }
void VexoAIUnifiedSettingsUIState::setShowAdvancedSettings(bool value) { assign(showAdvancedSettings_, value); }

}  // namespace vexo
