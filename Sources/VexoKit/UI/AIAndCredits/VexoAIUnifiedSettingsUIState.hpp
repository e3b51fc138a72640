#pragma once

#include <optional>
#include <string>

#include "VexoKit/Cloud/VexoAIModelFilterCategory.hpp"
#include "VexoKit/UI/AIAndCredits/VexoLanguageAwareUIState.hpp"

namespace vexo {

/// The AI settings card's own view state: search, filter, key field, feedback and which parts
/// are open. Nothing of it is saved: every card starts collapsed with an empty search, the `all`
/// filter and an empty key field. Every change is announced through `changed`.
class VexoAIUnifiedSettingsUIState : public VexoLanguageAwareUIState {
    Q_OBJECT

public:
    explicit VexoAIUnifiedSettingsUIState(QObject* parent = nullptr);

    const std::string& searchQuery() const { return searchQuery_; }
    VexoAIModelFilterCategory selectedCategory() const { return selectedCategory_; }
    const std::string& apiKeyInput() const { return apiKeyInput_; }
    const std::optional<std::string>& apiKeyFeedback() const { return apiKeyFeedback_; }
    bool showBudgetEditor() const { return showBudgetEditor_; }
    bool showAllModels() const { return showAllModels_; }
    bool showOwnKeySection() const { return showOwnKeySection_; }
    bool showAdvancedSettings() const { return showAdvancedSettings_; }

    void setSearchQuery(std::string value);
    void setSelectedCategory(VexoAIModelFilterCategory value);
    void setAPIKeyInput(std::string value);
    void setAPIKeyFeedback(std::optional<std::string> value);
    void setShowBudgetEditor(bool value);
    void setShowAllModels(bool value);
    void setShowOwnKeySection(bool value);
    void setShowAdvancedSettings(bool value);

signals:
    void changed();

private:
    template <class T>
    void assign(T& field, T value);

    std::string searchQuery_;
    VexoAIModelFilterCategory selectedCategory_ = VexoAIModelFilterCategory::all;
    std::string apiKeyInput_;
    std::optional<std::string> apiKeyFeedback_;
    bool showBudgetEditor_ = false;
    bool showAllModels_ = false;
    bool showOwnKeySection_ = false;
    bool showAdvancedSettings_ = false;
};

}  // namespace vexo
