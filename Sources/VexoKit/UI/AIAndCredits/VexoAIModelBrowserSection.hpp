#pragma once

#include <vector>

#include <QWidget>

#include "VexoKit/Cloud/VexoUnifiedModelRowItem.hpp"

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace vexo {

class VexoAIDisclosureCard;
class VexoAITileButton;
class VexoAIUnifiedSettingsCard;
class VexoPlainSymbolButton;

/// The card's third section, collapsed at first: a search field, the category chips and a
/// scrolling list of the models they keep, each with its price class, memory or size, and
/// abilities; a tap picks the model, and the configured model's row is marked.
class VexoAIModelBrowserSection : public QWidget {
public:
    explicit VexoAIModelBrowserSection(VexoAIUnifiedSettingsCard& card, QWidget* parent = nullptr);

    void refresh(const std::vector<VexoUnifiedModelRowItem>& rows);

    VexoAIDisclosureCard* disclosure() const { return disclosure_; }
    QLineEdit* searchField() const { return search_; }
    VexoPlainSymbolButton* clearButton() const { return clear_; }
    const std::vector<VexoAITileButton*>& chips() const { return chips_; }
    /// The rows shown now, in order.
    const std::vector<VexoUnifiedModelRowItem>& shownRows() const { return shown_; }
    const std::vector<VexoAITileButton*>& rowButtons() const { return rowButtons_; }
    QLabel* emptyLabel() const { return empty_; }
    QScrollArea* list() const { return scroll_; }

private:
    VexoAITileButton* makeRow(const VexoUnifiedModelRowItem& row);
    void rebuildChips();

    VexoAIUnifiedSettingsCard& card_;
    VexoAIDisclosureCard* disclosure_;
    QLineEdit* search_;
    VexoPlainSymbolButton* clear_;
    QWidget* chipHolder_;
    std::vector<VexoAITileButton*> chips_;
    QScrollArea* scroll_;
    QWidget* listContent_;
    QVBoxLayout* listLayout_;
    QLabel* empty_;
    std::vector<VexoUnifiedModelRowItem> shown_;
    std::vector<VexoAITileButton*> rowButtons_;
    /// What the list was last built from, so an unchanged list is not rebuilt.
    std::vector<VexoUnifiedModelRowItem> builtRows_;
    std::string builtModel_;
    int builtLanguage_ = -1;
};

}  // namespace vexo
