/*
 * Builds the footer row: an expanding primary button that opens Studio, next to a compact glass
 * quit button, each wired to a callback passed in. `refresh` fetches texts and symbols from
 * PopoverFooterPresenter using the view model's current language. The constructor calls it once,
 * and it has to run again before a changed language shows.
 */
#include "VexoKesraApp/MenuBar/Popover/PopoverFooterBar.hpp"

#include <QHBoxLayout>

#include "VexoKesraApp/MenuBar/Popover/PopoverButton.hpp"
#include "VexoKesraApp/MenuBar/Popover/PopoverFooterPresenter.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoPrimaryButtonStyle.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

PopoverFooterBar::PopoverFooterBar(KesraStudioViewModel& viewModel, std::function<void()> onOpenStudio,
                                   std::function<void()> quit, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    PopoverButton::Look primary;
    primary.chrome = PopoverButton::Chrome::primary;
    primary.font = VexoPrimaryButtonStyle().font();
    primary.expands = true;
    open_ = new PopoverButton(primary, this);
    // Stretch 1 together with `expands` lets the open button take all the row's spare width, while
    // the quit button keeps its hint.
    row->addWidget(open_, 1, Qt::AlignVCenter);
    PopoverButton::Look glass;
    glass.chrome = PopoverButton::Chrome::glass;
    glass.font = VexoFonts::system(12.5, QFont::Medium);
    quit_ = new PopoverButton(glass, this);
    row->addWidget(quit_, 0, Qt::AlignVCenter);
    // Each callback is moved into its lambda and tested before the call, so an empty std::function
    // makes the button do nothing instead of throwing.
    connect(open_, &QAbstractButton::clicked, this, [onOpenStudio = std::move(onOpenStudio)] {
        if (onOpenStudio) onOpenStudio();
    });
    connect(quit_, &QAbstractButton::clicked, this, [quit = std::move(quit)] {
        if (quit) quit();
    });
    refresh();
}

void PopoverFooterBar::refresh() {
    // Only the language is read, so the footer needs no snapshot or config to refresh.
    const auto model = PopoverFooterPresenter::present(viewModel_.language());
    open_->setSymbol(QString::fromStdString(model.openStudioSymbol));
    open_->setTitle(QString::fromStdString(model.openStudioTitle));
    quit_->setSymbol(QString::fromStdString(model.quitSymbol));
    quit_->setToolTip(QString::fromStdString(model.quitHelp));
}

}  // namespace vexo
