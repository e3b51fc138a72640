#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>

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

KesraStudioWindow::Fit KesraStudioWindow::fit(QSize size, QSize available, QMargins frame) {
    const QSize room =
        QSize(available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom())
            .expandedTo(QSize(1, 1));
    return {size.boundedTo(room), QSize(minimumWidth, minimumHeight).boundedTo(room)};
}

void KesraStudioWindow::showEvent(QShowEvent* event) {
    // Asked for by the application (opened, reopened), not given back by the window manager.
    if (!event->spontaneous()) {
        if (const QScreen* target = screen()) {
            const QRect outer = frameGeometry(), inner = geometry();
            QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                           outer.bottom() - inner.bottom());
            if (frame.isNull()) frame = QMargins(0, assumedTitleBarHeight, 0, 0);
            const Fit fitted = fit(size(), target->availableGeometry().size(), frame);
            setMinimumSize(fitted.minimum);
            if (fitted.size != size()) resize(fitted.size);
        }
    }
    QMainWindow::showEvent(event);
}

}  // namespace vexo
