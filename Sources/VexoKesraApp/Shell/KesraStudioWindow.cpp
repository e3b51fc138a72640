#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "VexoKesraApp/Shell/KesraStudioMainMenu.hpp"

#include "VexoKesraApp/Studio/MainKesraStudioView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"

namespace vexo {

KesraStudioWindow::KesraStudioWindow(KesraStudioViewModel& viewModel, MainKesraStudioView::Options options,
                                     QWidget* parent)
    : QMainWindow(parent),
      viewModel_(viewModel),
      root_(new MainKesraStudioView(viewModel, std::move(options), this)),
      mainMenu_(KesraStudioMainMenu::make(viewModel, this)) {
    setWindowTitle(QString::fromUtf8(title));
    setCentralWidget(root_);
    setMinimumSize(minimumWidth, minimumHeight);
    resize(defaultWidth, defaultHeight);
    setMenuBar(mainMenu_->mainMenu());
    commandMenu_ = mainMenu_->mainMenu()->actions().at(KesraStudioMainMenu::commandMenuIndex)->menu();

    // The menu bar is always in view: its titles follow a change of language at once.
    menuLanguage_ = viewModel_.language();
    connect(&viewModel_, &KesraStudioViewModel::stateChanged, this, [this] {
        if (menuLanguage_ == viewModel_.language()) return;
        menuLanguage_ = viewModel_.language();
        mainMenu_->refreshMenuTitles();
    });
}

}  // namespace vexo
