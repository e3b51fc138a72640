/*
 * Builds the model browser: a disclosure card holding a search field, a flow of category chips, a
 * scroll area with the row list, and a label for an empty result. User actions (typing, clearing,
 * tapping a chip, toggling the header) do not change these widgets; they write to the card's
 * uiState, and the widgets follow only when refresh() reads that state back. The row list gets the
 * selection test, row content and taps through hooks that call the presenter and the card, and it
 * reports its height so fitList can size the scroll area.
 */
#include "VexoKit/UI/AIAndCredits/VexoAIModelBrowserSection.hpp"

#include <algorithm>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIDisclosureCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIModelRowList.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAITileButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsCard.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsPresenter.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsUIState.hpp"
#include "VexoKit/UI/Panels/VexoPanelText.hpp"
#include "VexoKit/UI/Panels/VexoPlainSymbolButton.hpp"
#include "VexoKit/UI/Panels/VexoRoundedPanel.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoSymbolIcons.hpp"
#include "VexoKit/Utilities/EnumTraits.hpp"

namespace vexo {

namespace {

// fitList clamps the list's height between this and kListMaximumHeight, so a short result still
// gets a 160 px area and a long one scrolls once past 260 px.
constexpr int kListMinimumHeight = 160;
/// A thin scroll bar that suits the glass card, clear of the rows.
constexpr const char* kScrollBarStyle =
    "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 0 2px 2px; }"
    "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 56); border-radius: 3px; min-height: 28px; }"
    "QScrollBar::handle:vertical:hover { background: rgba(255, 255, 255, 90); }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }";
constexpr int kListMaximumHeight = 260;

// Fixes the label to the pixmap's side so the row layout gives the icon exactly that square.
QLabel* symbolLabel(const QString& name, int side, const QColor& color, qreal ratio) {
    auto* label = new QLabel;
    label->setPixmap(VexoSymbolIcons::pixmap(name, side, color, ratio));
    label->setFixedSize(side, side);
    return label;
}

}  // namespace

VexoAIModelBrowserSection::VexoAIModelBrowserSection(VexoAIUnifiedSettingsCard& card, QWidget* parent)
    : QWidget(parent), card_(card) {
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    auto* field = new VexoRoundedPanel(VexoGlassTokens::surface2(), 9, VexoGlassTokens::borderSubtle());
    auto* fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(10, 7, 10, 7);
    fieldRow->setSpacing(6);
    const int symbol = VexoFonts::pixelSize(12);
    fieldRow->addWidget(symbolLabel("magnifyingglass", symbol, VexoGlassTokens::textMuted(), devicePixelRatioF()), 0,
                        Qt::AlignVCenter);
    search_ = new QLineEdit;
    search_->setFrame(false);
    search_->setFont(VexoFonts::system(12));
    // Palette and style sheet both make the field frameless and see-through, so only the rounded
    // panel behind it shows, with muted placeholder text.
    QPalette palette = search_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, VexoGlassTokens::textPrimary());
    palette.setColor(QPalette::PlaceholderText, VexoGlassTokens::textMuted());
    search_->setPalette(palette);
    search_->setAttribute(Qt::WA_MacShowFocusRect, false);
    search_->setTextMargins(0, 0, 0, 0);
    search_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    fieldRow->addWidget(search_, 1);
    clear_ = new VexoPlainSymbolButton("xmark.circle.fill", symbol, VexoGlassTokens::textMuted());
    clear_->setVisible(false);
    fieldRow->addWidget(clear_, 0, Qt::AlignVCenter);
    stack->addWidget(field);
    // textEdited fires only for user edits, not for the setText in refresh(), so writing the query
    // back into the field does not feed setSearchQuery again.
    QObject::connect(search_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { card_.uiState().setSearchQuery(text.toStdString()); });
    // Clearing only resets the state; the field text and this button's visibility follow in
    // refresh().
    QObject::connect(clear_, &QAbstractButton::clicked, this, [this] { card_.uiState().setSearchQuery(std::string()); });

    chipHolder_ = new QWidget;
    // The flow layout is installed on chipHolder_, which is how rebuildChips later reaches it
    // through layout().
    new VexoFlowLayout(6, 6, chipHolder_);
    stack->addWidget(chipHolder_);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    // A resizable widget makes the scroll area match the row list's width to its viewport; the
    // list's height comes from the minimum height it sets itself.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Clears the background of the area and of the widget inside its viewport so the glass card
    // shows through.
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll_->verticalScrollBar()->setStyleSheet(QString::fromLatin1(kScrollBarStyle));
    VexoAIModelRowList::Hooks hooks;
    // The hooks are called later by the row list, so each reads the card's config, language and
    // accent at call time rather than at construction.
    hooks.isSelected = [this](const VexoUnifiedModelRowItem& row) {
        return VexoAIUnifiedSettingsPresenter::isRowSelected(row, card_.config());
    };
    hooks.describe = [this](const VexoUnifiedModelRowItem& row, bool selected) { return describe(row, selected); };
    hooks.pick = [this](const VexoUnifiedModelRowItem& row) { card_.applyModelSelection(row); };
    // Each change of the list's total height resizes the scroll area, within the clamp.
    hooks.heightChanged = [this](int height) { fitList(height); };
    rows_ = new VexoAIModelRowList(*scroll_, std::move(hooks));
    scroll_->setWidget(rows_);
    stack->addWidget(scroll_);

    empty_ = VexoPanelText::label(QString(), VexoFonts::system(11.5), VexoGlassTokens::textMuted());
    empty_->setContentsMargins(0, 12, 0, 12);
    stack->addWidget(empty_);

    // The header only flips showAllModels in the state; the card expands when refresh() passes
    // that flag to setExpanded.
    disclosure_ = new VexoAIDisclosureCard(content, [this] {
        card_.uiState().setShowAllModels(!card_.uiState().showAllModels());
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(disclosure_);
}

// Chips are created once, one per category in allCases order, on the first refresh that finds the
// section expanded; later calls only restyle them. chips_[i] pairs with cases[i], so the loop
// relies on allCases returning the same order on every call.
void VexoAIModelBrowserSection::rebuildChips() {
    const auto language = card_.language();
    const auto selected = card_.uiState().selectedCategory();
    const QColor accent = card_.accentColor();
    auto* layout = chipHolder_->layout();
    if (chips_.empty()) {
        for (const auto category : allCases<VexoAIModelFilterCategory>()) {
            auto* button = new VexoAITileButton;
            auto* row = new QHBoxLayout(button);
            row->setContentsMargins(10, 4, 10, 5);
            row->addWidget(VexoPanelText::label(QString(), VexoFonts::system(11, QFont::Medium), VexoGlassTokens::textPrimary()));
            QObject::connect(button, &QAbstractButton::clicked, this,
                             [this, category] { card_.uiState().setSelectedCategory(category); });
            layout->addWidget(button);
            chips_.push_back(button);
        }
    }
    const auto cases = allCases<VexoAIModelFilterCategory>();
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const bool isSelected = cases[i] == selected;
        auto* button = chips_[i];
        // The only QLabel inside a chip is the one added when it was created.
        auto* label = button->findChild<QLabel*>();
        const QString text = qt(title(cases[i], language));
        label->setText(text);
        label->setFont(VexoFonts::system(11, isSelected ? QFont::DemiBold : QFont::Medium));
        // Selected text is black at 90% opacity: 0.9 × 255 + 0.5 = 230.0, giving alpha 230 on the
        // accent fill.
        VexoPanelText::setColor(*label, isSelected ? QColor(0, 0, 0, static_cast<int>(0.9 * 255 + 0.5))
                                                   : VexoGlassTokens::textPrimary());
        button->setAccessibleName(text);
        // The selected chip is filled with the accent and has no border; the others use surface2
        // with the subtle border.
        button->setLook(isSelected ? accent : VexoGlassTokens::surface2(),
                        isSelected ? std::optional<QColor>() : std::optional<QColor>(VexoGlassTokens::borderSubtle()), -1);
        button->updateGeometry();
    }
    // Invalidates the flow layout so it rewraps after chip widths change with new text or font
    // weight, as after a language switch.
    layout->invalidate();
}

// Gives a row its name, vendor and summary, a Recommended badge for the managed auto router and a
// Ready on Mac badge for a locally installed model (both can appear), and the presenter's chips
// tinted by the card. The row list calls this only when a row is measured or built.
VexoAIModelRowView::Content VexoAIModelBrowserSection::describe(const VexoUnifiedModelRowItem& row,
                                                                bool selected) const {
    VexoAIModelRowView::Content content;
    content.name = qt(row.displayName);
    content.vendor = qt(row.vendor);
    content.summary = qt(row.summaryText);
    if (row.isManagedAutoRouter) content.badges.push_back({card_.t("Recommended", "Önerilen"), card_.accentColor()});
    if (row.isInstalledLocally) {
        content.badges.push_back({card_.t("Ready on Mac", "Mac'te Hazır"), VexoGlassTokens::success()});
    }
    for (const auto& chip : VexoAIUnifiedSettingsPresenter::rowChips(row, card_.language())) {
        content.chips.push_back({qt(chip.text), card_.tintColor(chip.tint)});
    }
    content.selected = selected;
    content.accent = card_.accentColor();
    return content;
}

// Examples: a content height of 90 gives 160, 200 stays 200, and 900 gives 260 with the rest
// scrolling.
void VexoAIModelBrowserSection::fitList(int contentHeight) {
    scroll_->setFixedHeight(std::clamp(contentHeight, kListMinimumHeight, kListMaximumHeight));
}

// The title (with the row count) and the expanded state are set even while collapsed; everything
// after the early return is skipped then, so the chips and rows are not built until the section is
// first expanded.
void VexoAIModelBrowserSection::refresh(const std::vector<VexoUnifiedModelRowItem>& rows) {
    auto& state = card_.uiState();
    const auto language = card_.language();
    disclosure_->setTitle(qt(VexoAIUnifiedSettingsPresenter::browserTitle(rows.size(), language)));
    disclosure_->setExpanded(state.showAllModels());
    if (!state.showAllModels()) return;

    search_->setPlaceholderText(qt(VexoAIUnifiedSettingsPresenter::searchPlaceholder(language)));
    const QString query = qt(state.searchQuery());
    // Comparing first keeps setText from resetting the cursor and undo history of the text being
    // typed.
    if (search_->text() != query) search_->setText(query);
    clear_->setVisible(!query.isEmpty());
    rebuildChips();

    // shown_ keeps the filtered rows for shownRows(); the row list stores its own copies of the
    // items in its entries.
    shown_ = VexoAIUnifiedSettingsPresenter::filteredRows(rows, state.selectedCategory(), state.searchQuery());
    // Language and accent form the list's Look; a change to either makes it drop every cached
    // content, height and view.
    rows_->setRows(shown_, card_.config().model, {static_cast<int>(language.value()), card_.accentColor()});

    const bool any = !shown_.empty();
    scroll_->setVisible(any);
    empty_->setVisible(!any);
    empty_->setText(card_.t("No models match this filter.", "Bu filtreyle eşleşen model bulunamadı."));
    // Also sized here because setRows reports a height only when it differs from the previous one.
    if (any) fitList(rows_->totalHeight());
}

}  // namespace vexo
