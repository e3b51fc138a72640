/*
 * Builds the top processes card: a header with a title and a sort-mode picker, above a fixed set
 * of process rows. Picker clicks and row actions call into the shared view model, and context
 * menus also receive the suite access. refresh() gets a model from PopoverTopProcessesPresenter,
 * shows as many rows as the model fills and hides the rest. The constructor runs it once.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverTopProcessesCard.hpp"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "VexoKesraApp/MenuBar/Popover/PopoverFormat.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverProcessRow.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverSegmentedPicker.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverText.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverTopProcessesPresenter.hpp"
#include "VexoKesraApp/Processes/ProcessActionContextMenu.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/VexoTextStyle.hpp"

namespace vexo {

namespace {

constexpr int kPickerWidth = 196;

}  // namespace

PopoverTopProcessesCard::PopoverTopProcessesCard(KesraStudioViewModel& viewModel, KesraSuiteAccess suite,
                                                 IconProvider icons, QWidget* parent)
    : VexoGlassCard(10, 12, new QWidget, parent),
      viewModel_(viewModel),
      suite_(std::move(suite)),
      icons_(std::move(icons)) {
    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(PopoverFormat::defaultSpacing);
    title_ = new PopoverText(VexoFonts::system(VexoTextStyles::points(VexoTextStyle::caption), QFont::Bold),
                             VexoGlassTokens::textSecondary(), content());
    title_->setCompressible(true);
    head->addWidget(title_, 0, Qt::AlignVCenter);
    head->addStretch(1);
    QStringList segments;
    // The picker labels come from the presenter, so segment index i stands for sort mode i.
    for (const char* segment : PopoverTopProcessesPresenter::segments) segments << segment;
    picker_ = new PopoverSegmentedPicker(segments, kPickerWidth, content());
    // The picker only reports the choice. Its highlight moves on the next refresh().
    picker_->onSelect = [this](int index) { viewModel_.setPopoverProcessSortMode(index); };
    head->addWidget(picker_, 0, Qt::AlignVCenter);
    column->addLayout(head);
    for (auto& row : rows_) {
        row = new PopoverProcessRow(content());
        row->onToggleSuspend = [this](const TopProcessEntry& process) { viewModel_.toggleSuspendProcess(process); };
        // The row is captured so that the menu gets it as its parent. Each call builds a new menu.
        row->onContextMenu = [this, row](const TopProcessEntry& process, QPoint globalPosition) {
            ProcessActionContextMenu::make(process, viewModel_, suite_, row)->popup(globalPosition);
        };
        column->addWidget(row);
    }
    refresh();
}

// Uses isHidden, which reflects the explicit hiding done in refresh() even before the card is on
// screen.
std::vector<PopoverProcessRow*> PopoverTopProcessesCard::visibleRows() const {
    std::vector<PopoverProcessRow*> shown;
    for (auto* row : rows_) {
        if (!row->isHidden()) shown.push_back(row);
    }
    return shown;
}

void PopoverTopProcessesCard::refresh() {
    // The presenter receives a predicate that asks the view model whether a process is protected,
    // using its PID and name.
    const auto model = PopoverTopProcessesPresenter::present(
        viewModel_.snapshot(), viewModel_.popoverProcessSortMode(), viewModel_.suspendedPIDs(), viewModel_.config(),
        [this](const TopProcessEntry& process) { return viewModel_.isProtectedProcess(process.pid, process.name); },
        viewModel_.language());
    title_->setText(QString::fromStdString(model.title));
    const std::int64_t mode = model.sortMode;
    // Modes outside 0 to 3 show no selected segment.
    picker_->setSelectedIndex(mode >= 0 && mode <= 3 ? static_cast<int>(mode) : -1);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Rows past the model's count are hidden. Model rows beyond the number of row widgets are
        // not shown.
        const bool shown = i < model.rows.size();
        rows_[i]->setVisible(shown);
        // The icon provider is called once for each shown row on every refresh.
        if (shown) rows_[i]->set(model.rows[i], icons_(model.rows[i].process));
    }
}

}  // namespace vexo
