#pragma once

#include <cstddef>
#include <memory>

#include <QWidget>

#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/AIAndCredits/VexoBudgetEditorUIState.hpp"

class QLabel;

namespace vexo {

class VexoCreditsAccountStore;
class VexoCreditsButton;
class VexoCreditsDisclosureRow;
class VexoGlassInputField;

/// The collapsible editor of this application's daily and monthly spending caps. Opening it
/// reads the store's cap into the fields; Save checks both fields and asks the store to save;
/// Clear asks the store to remove the caps. The store must outlive the editor.
class VexoAppBudgetEditorBlock : public QWidget {
public:
    VexoAppBudgetEditorBlock(VexoCreditsAccountStore& store, VexoLanguage language, QWidget* parent = nullptr);
    ~VexoAppBudgetEditorBlock() override;

    void setLanguage(VexoLanguage language);
    VexoLanguage language() const { return language_; }
    const VexoBudgetEditorUIState& uiState() const { return state_; }

    /// The header's action: opening reads the store's cap and clears the saved notice.
    void toggle();
    /// Save: validates both fields, then saves through the store; the notice follows success.
    void saveCaps();
    /// Clear: removes the caps through the store; success empties the fields.
    void clearCaps();

    VexoCreditsDisclosureRow* header() const { return header_; }
    QWidget* panel() const { return panel_; }
    VexoGlassInputField* dailyField() const { return dailyField_; }
    VexoGlassInputField* monthlyField() const { return monthlyField_; }
    QLabel* message() const { return message_; }
    VexoCreditsButton* saveButton() const { return save_; }
    VexoCreditsButton* clearButton() const { return clear_; }

private:
    QString t(const char* en, const char* tr) const;
    void retext();
    /// Shows the state and the store's busy flag and cap; leaves the field texts alone.
    void refresh();
    void fillFields();

    VexoCreditsAccountStore& store_;
    VexoLanguage language_;
    VexoBudgetEditorUIState state_;
    std::size_t observer_ = 0;
    /// Held weakly by the store's completions: they run only while the editor lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    VexoCreditsDisclosureRow* header_;
    QWidget* panel_;
    QLabel* dailyCaption_;
    QLabel* monthlyCaption_;
    VexoGlassInputField* dailyField_;
    VexoGlassInputField* monthlyField_;
    QLabel* message_;
    VexoCreditsButton* save_;
    VexoCreditsButton* clear_;
};

}  // namespace vexo
