#pragma once

#include <vector>

#include <QWidget>

#include "VexoKit/Cloud/VexoUnifiedModelRowItem.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIModelRowView.hpp"

class QLabel;
class QLineEdit;
class QScrollArea;

namespace vexo {

class VexoAIDisclosureCard;
class VexoAIModelRowList;
class VexoAITileButton;
class VexoAIUnifiedSettingsCard;
class VexoPlainSymbolButton;

/// The card's third section, collapsed at first: a search field, the category chips and a
/// scrolling list of the models they keep, each with its price class, memory or size, and
/// abilities; a tap picks the model, and the configured model's row is marked. Only the rows near
/// the visible part of the list are built, and a row that stays through a new filter or search
/// keeps its view.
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
    /// The shown rows' places and the views of those built.
    VexoAIModelRowList* rowList() const { return rows_; }
    QLabel* emptyLabel() const { return empty_; }
    QScrollArea* list() const { return scroll_; }

private:
    VexoAIModelRowView::Content describe(const VexoUnifiedModelRowItem& row, bool selected) const;
    void fitList(int contentHeight);
    void rebuildChips();

    VexoAIUnifiedSettingsCard& card_;
    VexoAIDisclosureCard* disclosure_;
    QLineEdit* search_;
    VexoPlainSymbolButton* clear_;
    QWidget* chipHolder_;
    std::vector<VexoAITileButton*> chips_;
    QScrollArea* scroll_;
    VexoAIModelRowList* rows_;
    QLabel* empty_;
    std::vector<VexoUnifiedModelRowItem> shown_;
};

}  // namespace vexo
