#include "VexoKesraApp/Shell/KesraStudioWindow.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "VexoKesraApp/Desktop/MonitorWorkAreas.hpp"
#include "VexoKesraApp/Shell/KesraStudioMainMenu.hpp"

#include "VexoKesraApp/Studio/MainKesraStudioView.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"

namespace vexo {

KesraStudioWindow::KesraStudioWindow(KesraStudioViewModel& viewModel, MainKesraStudioView::Options options,
                                     QWidget* parent)
    : QMainWindow(parent),
      viewModel_(viewModel),
      root_(new MainKesraStudioView(viewModel, std::move(options), this)),
      mainMenu_(KesraStudioMainMenu::make(viewModel, this)),
      workAreas_(MonitorWorkAreas::desktop()) {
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

    // The frame is asked for now, with the native window made for it, so that the answer is
    // there when the window is first shown.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        frameRequest_ = X11FrameExtentsRequest::start(
            static_cast<xcb_window_t>(winId()),
            [this](const X11FrameExtentsRequest::FrameExtents& pixels) { frameAnnounced(pixels); });
    }
}

KesraStudioWindow::~KesraStudioWindow() = default;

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

std::optional<QMargins> KesraStudioWindow::announcedFrame(const X11FrameExtentsRequest::FrameExtents& pixels,
                                                          double ratio, QSize screenPixels) {
    constexpr std::uint32_t largestCoordinate = 32767;
    if (std::max({pixels.left, pixels.right, pixels.top, pixels.bottom}) > largestCoordinate) return std::nullopt;
    // Within the protocol's coordinates, the sums stay far inside 32 bits.
    if (!screenPixels.isEmpty() && (static_cast<int>(pixels.left + pixels.right) >= screenPixels.width() ||
                                    static_cast<int>(pixels.top + pixels.bottom) >= screenPixels.height())) {
        return std::nullopt;
    }
    if (!std::isfinite(ratio) || ratio <= 0) ratio = 1;
    // The window manager counts device pixels; the window's geometry is in points.
    const auto points = [ratio](std::uint32_t value) { return static_cast<int>(std::ceil(value / ratio)); };
    return QMargins(points(pixels.left), points(pixels.top), points(pixels.right), points(pixels.bottom));
}

std::optional<std::size_t> KesraStudioWindow::placedOn(QRect frame, const std::vector<QRect>& monitors) {
    std::optional<std::size_t> most;
    qint64 mostCovered = 0;
    for (std::size_t index = 0; index < monitors.size(); ++index) {
        const QRect covered = monitors[index].intersected(frame);
        const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (area > mostCovered) {
            most = index;
            mostCovered = area;
        }
    }
    return most;
}

QPoint KesraStudioWindow::within(QPoint placed, QSize size, QRect area) {
    const auto along = [](int at, int length, int first, int extent) {
        return std::max(std::min(at, first + extent - length), first);
    };
    return {along(placed.x(), size.width(), area.left(), area.width()),
            along(placed.y(), size.height(), area.top(), area.height())};
}

void KesraStudioWindow::frameAnnounced(const X11FrameExtentsRequest::FrameExtents& pixels) {
    const QScreen* target = screen();
    const QSize screenPixels = target ? target->geometry().size() * target->devicePixelRatio() : QSize();
    announcedFrame_ = announcedFrame(pixels, devicePixelRatioF(), screenPixels);
    // The first showing came before the answer: fitted again at once.
    if (announcedFrame_ && showings_ == 1 && isVisible()) fitToScreen(fittedTo_, size(), unframed(announcedFrame_));
}

QScreen* KesraStudioWindow::screenToShowOn() const {
    // Window managers put a new window on the active monitor, mutter and KWin by default the one
    // under the pointer. Qt knows where the pointer is on X11 alone; elsewhere the window's own
    // screen stands.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (QScreen* underPointer = QGuiApplication::screenAt(QCursor::pos())) return underPointer;
    }
    return screen();
}

QSize KesraStudioWindow::fitToScreen(const QScreen* target, QSize wanted, QMargins frame) {
    // A maximised or full-screen window is the window manager's to size: resizing one that mutter
    // maximised as it placed it (a window larger than the monitor) has it put back where it was
    // asked for, on the monitor it was fitted to before.
    if (!target || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return size();
    const Fit fitted = fit(wanted, MonitorWorkAreas::usableGeometry(workAreas_.get(), *target).size(), frame);
    setMinimumSize(fitted.minimum);
    if (fitted.size != size()) resize(fitted.size);
    return fitted.size;
}

void KesraStudioWindow::placed() {
    QWindow* native = windowHandle();
    // The frame as the window manager gave it (`_NET_FRAME_EXTENTS`), read afresh.
    const QRect outer = native->frameGeometry(), inner = native->geometry();
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<QRect> monitors;
    for (const QScreen* each : screens) monitors.push_back(each->geometry());
    const auto index = placedOn(outer, monitors);
    if (!index) return;
    QScreen* landed = screens[static_cast<qsizetype>(*index)];
    fittedTo_ = landed;
    // A window that fits is left as the window manager placed it.
    const QRect area = MonitorWorkAreas::usableGeometry(workAreas_.get(), *landed);
    if (area.contains(outer)) return;
    const QMargins frame = outer == inner ? unframed(announcedFrame_)
                                          : QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                                     outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QSize fitted = fitToScreen(landed, askedSize_, frame);
    const QPoint corner = within(outer.topLeft(), fitted.grownBy(frame), area);
    if (corner != outer.topLeft()) native->setFramePosition(corner);
}

bool KesraStudioWindow::eventFilter(QObject* watched, QEvent* event) {
    if (awaitingPlacement_ && event->type() == QEvent::Expose && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        awaitingPlacement_ = false;
        if (isVisible()) placed();
    }
    return QMainWindow::eventFilter(watched, event);
}

void KesraStudioWindow::showEvent(QShowEvent* event) {
    // Asked for by the application (opened, reopened), not given back by the window manager.
    if (!event->spontaneous()) {
        const QRect outer = frameGeometry(), inner = geometry();
        const QMargins known(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        // Before the window manager framed the window Qt may know the frame only as announced (on
        // X11 from the same answer): the first showing keeps the title bar's allowance to it.
        const std::optional<QMargins> announced = announcedFrame_  ? announcedFrame_
                                                  : known.isNull() ? std::nullopt
                                                                   : std::optional<QMargins>(known);
        askedSize_ = size();
        fittedTo_ = screenToShowOn();
        fitToScreen(fittedTo_, askedSize_, showings_ == 0 || known.isNull() ? unframed(announced) : known);
        // The first exposure of the window shown tells where the window manager placed it (a
        // closed window's is a window made anew).
        if (QGuiApplication::platformName() == QLatin1String("xcb") && windowHandle()) {
            windowHandle()->installEventFilter(this);
            awaitingPlacement_ = true;
        }
        ++showings_;
    }
    QMainWindow::showEvent(event);
}

}  // namespace vexo
