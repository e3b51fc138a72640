#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "VexoKesraApp/Studio/MainKesraStudioView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"

namespace vexo {

KesraStudioWindow::KesraStudioWindow(KesraStudioViewModel& viewModel, QWidget* parent)
    : QMainWindow(parent),
      viewModel_(viewModel),
      root_(new MainKesraStudioView(viewModel, this)),
      commandMenu_(menuBar()->addMenu(QString::fromUtf8(KesraCommandMenuModel::title))) {
    setWindowTitle(QString::fromUtf8(title));
    setCentralWidget(root_);
    setMinimumSize(minimumWidth, minimumHeight);
    resize(defaultWidth, defaultHeight);

    for (const auto& entry : KesraCommandMenuModel::entries(viewModel_.language())) {
        if (entry.separatorBefore) commandMenu_->addSeparator();
        QAction* action = commandMenu_->addAction(QString::fromStdString(entry.title));
        if (!entry.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(entry.shortcut)));
        action->setData(static_cast<int>(entry.command));
        const auto command = entry.command;
        // The delegate's view model, fetched when the command runs.
        connect(action, &QAction::triggered, this, [this, command] { KesraCommandMenuModel::perform(command, viewModel_); });
    }
    retitleCommandMenu();
    connect(commandMenu_, &QMenu::aboutToShow, this, [this] { retitleCommandMenu(); });
    connect(&viewModel_, &KesraStudioViewModel::stateChanged, this, [this] {
        if (menuLanguage_ != viewModel_.language()) retitleCommandMenu();
    });
}

void KesraStudioWindow::retitleCommandMenu() {
    menuLanguage_ = viewModel_.language();
    const auto entries = KesraCommandMenuModel::entries(*menuLanguage_);
    for (QAction* action : commandMenu_->actions()) {
        if (action->isSeparator()) continue;
        const auto command = static_cast<KesraCommandMenuModel::Command>(action->data().toInt());
        for (const auto& entry : entries) {
            if (entry.command == command) action->setText(QString::fromStdString(entry.title));
        }
    }
}

}  // namespace vexo
