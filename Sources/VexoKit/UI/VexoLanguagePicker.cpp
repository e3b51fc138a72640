/*
 * A combo-box language picker whose entries come from VexoLanguageMenuModel and whose choices go
 * through state_ to onSelect_. rebuild, selection and chosen share one index layout: the system
 * entry at 0, a separator at 1, then sortedCases()[k] at k + 2.
 */
#include "VexoKit/UI/VexoLanguagePicker.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace vexo {

namespace {

constexpr int kSystemIndex = 0;
/// The system entry, then the divider.
constexpr int kFirstLanguageIndex = 2;

}  // namespace

VexoLanguagePicker::VexoLanguagePicker(std::optional<std::string> title, VexoLanguage language, bool showTitle,
                                       std::function<void(VexoLanguage)> onSelect, QWidget* parent)
    : QWidget(parent),
      language_(language),
      onSelect_(std::move(onSelect)),
      title_(new QLabel(QString::fromStdString(title.value_or(VexoLanguageMenuModel::title(language))), this)),
      combo_(new QComboBox(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title_);
    layout->addWidget(combo_, 1);
    title_->setVisible(showTitle);
    // Only an untitled picker gets the width limits; a titled one takes what the layout leaves
    // beside the label.
    if (!showTitle) {
        combo_->setMinimumWidth(190);
        combo_->setMaximumWidth(260);
    }
    rebuild();
    connect(combo_, &QComboBox::activated, this, [this](int index) { chosen(index); });
}

void VexoLanguagePicker::setLanguage(VexoLanguage language) {
    language_ = language;
    rebuild();
}

std::optional<VexoLanguage> VexoLanguagePicker::selection() const {
    const int index = combo_->currentIndex();
    // Index 0, the separator at 1 and -1 for an empty combo all give no specific language.
    if (index < kFirstLanguageIndex) return std::nullopt;
    return VexoLanguage::sortedCases()[static_cast<std::size_t>(index - kFirstLanguageIndex)];
}

void VexoLanguagePicker::rebuild() {
    rebuilding_ = true;
    combo_->clear();
    const auto entries = VexoLanguageMenuModel::entries(language_, state_.isFollowingSystem());
    int selected = kSystemIndex;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        combo_->addItem(QString::fromStdString(entries[i].text));
        // The separator goes right after the system entry, so entry i (i ≥ 1) lands at index i +
        // 1. For example, a checked entries[3] selects index 4, which selection reads back as
        // sortedCases()[2]; this holds only while entries after the first follow sortedCases
        // order.
        if (i == 0) combo_->insertSeparator(1);
        // With several checked entries the last wins; with none the system entry stays selected.
        if (entries[i].isChecked) selected = i == 0 ? kSystemIndex : static_cast<int>(i) + 1;
    }
    combo_->setCurrentIndex(selected);
    rebuilding_ = false;
}

void VexoLanguagePicker::chosen(int index) {
    // Ignores any activation that arrives while the combo is being refilled.
    if (rebuilding_) return;
    if (index == kSystemIndex) {
        state_.chooseSystem(onSelect_);
    } else if (index >= kFirstLanguageIndex) {
        state_.choose(VexoLanguage::sortedCases()[static_cast<std::size_t>(index - kFirstLanguageIndex)], onSelect_);
    }
    // Rebuilt after every activation, the separator included, so the selection matches what state_
    // now holds.
    rebuild();
}

void VexoLanguagePicker::showEvent(QShowEvent* event) {
    // Picks up a choice stored elsewhere before showing, and rebuilds only when the sync reports
    // true.
    if (state_.syncFromDefaults()) rebuild();
    QWidget::showEvent(event);
}

}  // namespace vexo
