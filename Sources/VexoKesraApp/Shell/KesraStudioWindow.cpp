#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>

#include "VexoKesraApp/HUD/X11Connection.hpp"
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

QMargins KesraStudioWindow::unframed(std::optional<QMargins> announced) {
    if (!announced) return {0, assumedTitleBarHeight, 0, 0};
    return {announced->left(), std::max(announced->top(), assumedTitleBarHeight - announced->bottom()),
            announced->right(), announced->bottom()};
}

std::optional<QMargins> KesraStudioWindow::announcedFrame() {
    if (!announcedFrame_) {
        announcedFrame_.emplace();
        if (const auto x11 = X11Connection::borrowQt()) {
            if (const auto extents = x11->requestFrameExtents(static_cast<xcb_window_t>(winId()), frameRequestLimit)) {
                // The window manager counts device pixels; the window's geometry is in points.
                const double ratio = devicePixelRatioF();
                const auto points = [ratio](std::uint32_t pixels) {
                    return static_cast<int>(std::ceil(pixels / ratio));
                };
                announcedFrame_->emplace(points(extents->left), points(extents->top), points(extents->right),
                                         points(extents->bottom));
            }
        }
    }
    return *announcedFrame_;
}

void KesraStudioWindow::showEvent(QShowEvent* event) {
    // Asked for by the application (opened, reopened), not given back by the window manager.
    if (!event->spontaneous()) {
        if (const QScreen* target = screen()) {
            const QRect outer = frameGeometry(), inner = geometry();
            QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                           outer.bottom() - inner.bottom());
            if (frame.isNull()) frame = unframed(announcedFrame());
            const Fit fitted = fit(size(), target->availableGeometry().size(), frame);
            setMinimumSize(fitted.minimum);
            if (fitted.size != size()) resize(fitted.size);
        }
    }
    QMainWindow::showEvent(event);
}

}  // namespace vexo
