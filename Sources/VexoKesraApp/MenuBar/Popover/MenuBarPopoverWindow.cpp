#include "VexoKesraApp/MenuBar/Popover/MenuBarPopoverWindow.hpp"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "VexoKesraApp/MenuBar/Popover/XWaylandPopupShield.hpp"

namespace vexo {

MenuBarPopoverWindow::MenuBarPopoverWindow(ContentFactory makeContent)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), makeContent_(std::move(makeContent)) {
    setObjectName("VexoKesra.Popover");
    setWindowTitle("VexoKesra");
    setFixedSize(contentWidth, contentHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Closed before the application's windows go with its connection, so that it gives up the
    // focus it holds first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (isVisible()) hide();
    });
}

MenuBarPopoverWindow::~MenuBarPopoverWindow() = default;

namespace {

/// `origin` moved just far enough for a window of `size` to lie inside `area` (its top-left
/// corner on it where the window is the larger).
QPoint keptInside(QPoint origin, QSize size, QRect area) {
    return {std::max(area.left(), std::min(origin.x(), area.right() + 1 - size.width())),
            std::max(area.top(), std::min(origin.y(), area.bottom() + 1 - size.height()))};
}

/// Where a window opened beside a host's point stands: away from the edge of `area` nearest the
/// point, which is the panel's. The panel runs along the nearest edge; a point on a panel outside
/// the area is nearest to the edge it lies beyond (a negative distance). Panels along the top or
/// the bottom are the usual ones: the last item of a top bar lies nearer the right edge than the
/// top, so a left or right edge wins only where it is less than half as far.
enum class PointSide { below, above, right, left };

PointSide sideOfPoint(QPoint point, QRect area) {
    const int toTop = point.y() - area.top();
    const int toBottom = area.bottom() - point.y();
    const int toLeft = point.x() - area.left();
    const int toRight = area.right() - point.x();
    if (2 * std::min(toLeft, toRight) < std::min(toTop, toBottom)) {
        return toLeft <= toRight ? PointSide::right : PointSide::left;
    }
    return toTop <= toBottom ? PointSide::below : PointSide::above;
}

/// The height of `area` below `y` and above it.
int heightBelow(int y, QRect area) {
    return area.bottom() + 1 - std::max(y, area.top());
}
int heightAbove(int y, QRect area) {
    return std::min(y, area.bottom() + 1) - area.top();
}

/// The whole monitor `area` lies on (its centre's); `area` itself off every monitor.
QRect monitorOf(QRect area) {
    const QScreen* screen = QGuiApplication::screenAt(area.center());
    return screen != nullptr ? screen->geometry() : area;
}

}  // namespace

QPoint MenuBarPopoverWindow::placement(std::optional<QRect> anchor, std::optional<QPoint> hostPoint, QPoint pointer,
                                       QRect availableArea, QSize size) {
    const QRect& area = availableArea;
    if (anchor && !anchor->isEmpty()) {
        const QRect reference = *anchor;
        const int x = reference.center().x() - size.width() / 2;
        int y = reference.bottom() + 1 + anchorGap;
        if (y + size.height() > area.bottom() + 1 && reference.top() - anchorGap - size.height() >= area.top()) {
            y = reference.top() - anchorGap - size.height();
        }
        return keptInside({x, y}, size, area);
    }
    if (hostPoint) {
        const QPoint point = *hostPoint;
        const int centredX = point.x() - size.width() / 2;
        const int centredY = point.y() - size.height() / 2;
        QPoint origin;
        switch (sideOfPoint(point, area)) {
            case PointSide::right:
                origin = QPoint(point.x() + anchorGap, centredY);
                break;
            case PointSide::left:
                origin = QPoint(point.x() - anchorGap - size.width(), centredY);
                break;
            case PointSide::below:
                origin = QPoint(centredX, point.y() + anchorGap);
                break;
            case PointSide::above:
                origin = QPoint(centredX, point.y() - anchorGap - size.height());
                break;
        }
        return keptInside(origin, size, area);
    }
    // Twice the distance to the centre keeps the arithmetic in whole pixels.
    const bool left = 2 * pointer.x() < area.left() + area.right();
    const bool top = 2 * pointer.y() < area.top() + area.bottom();
    const int x = left ? area.left() + cornerMargin : area.right() + 1 - cornerMargin - size.width();
    const int y = top ? area.top() + cornerMargin : area.bottom() + 1 - cornerMargin - size.height();
    return keptInside({x, y}, size, area);
}

QRect MenuBarPopoverWindow::frame(std::optional<QRect> anchor, std::optional<QPoint> hostPoint, QPoint pointer,
                                  QRect availableArea, QSize size) {
    const QRect& area = availableArea;
    // The height `placement` leaves the window on the side it chooses. Below or above the item,
    // whichever is the higher (where the whole window fits on neither).
    int room = area.height();
    if (anchor && !anchor->isEmpty()) {
        room =
            std::max(heightBelow(anchor->bottom() + 1 + anchorGap, area), heightAbove(anchor->top() - anchorGap, area));
    } else if (hostPoint) {
        switch (sideOfPoint(*hostPoint, area)) {
            case PointSide::below:
                room = heightBelow(hostPoint->y() + anchorGap, area);
                break;
            case PointSide::above:
                room = heightAbove(hostPoint->y() - anchorGap, area);
                break;
            case PointSide::right:
            case PointSide::left:
                break;
        }
    } else {
        room = area.height() - 2 * cornerMargin;
    }
    int height = size.height();
    if (height > room) height = room >= minimumHeight ? room : std::min(height, area.height());
    const QSize fitted(size.width(), height);
    return {placement(anchor, hostPoint, pointer, availableArea, fitted), fitted};
}

void MenuBarPopoverWindow::open(std::optional<QRect> anchor, std::optional<QPoint> hostPoint, QPoint pointer,
                                QRect availableArea, const std::optional<std::string>& activationToken,
                                const std::vector<QRect>& desktopAreas) {
    if (!content_) {
        content_ = makeContent_(this);
        if (content_) layout()->addWidget(content_);
    }
    const QRect placed = frame(anchor, hostPoint, pointer, availableArea, QSize(contentWidth, contentHeight));
    setFixedSize(placed.size());
    move(placed.topLeft());
    const auto compositor = CompositorRules::current();
    const auto way = CompositorRules::popupShield(compositor);
    const bool shielded =
        activationToken && way != CompositorRules::PopupShield::none && XWaylandPopupShield::isNeeded();
    if (shielded) {
        // The window's area first, or its whole monitor where the shield may stand over the
        // panels; the other screens' only where the compositor was seen to take windows that
        // cover them without the focus quietly (KWin marks them as asking for it).
        const bool overPanels = CompositorRules::popupShieldCoversPanels(compositor);
        std::vector<QRect> areas{overPanels ? monitorOf(availableArea) : availableArea};
        if (way == CompositorRules::PopupShield::startupId) {
            for (const QRect& area : desktopAreas) {
                if (!area.intersects(availableArea)) areas.push_back(area);
            }
        }
        while (shields_.size() < areas.size()) {
            shields_.push_back(std::make_unique<XWaylandPopupShield>(way, overPanels));
            connect(shields_.back().get(), &XWaylandPopupShield::focusLost, this, [this] { hide(); });
        }
        // Under the window: mapped first.
        for (std::size_t index = 0; index < areas.size(); ++index) {
            shields_[index]->cover(areas[index], index == 0 ? activationToken : std::nullopt, this);
        }
    }
    show();
    raise();
    // The shield keeps the focus it takes (the window's hold on the keyboard brings the keys
    // here): the focus on an unmanaged window would take it from the shield, and with it the
    // compositor's keys and clicks.
    if (!shielded) activateWindow();
}

void MenuBarPopoverWindow::mousePressEvent(QMouseEvent* event) {
    // The window has the pointer while it is open: every press comes here, also the second one of
    // a double click on the item (and the double click that follows it, handed here too).
    if (!rect().contains(event->position().toPoint())) {
        const QPoint position = event->globalPosition().toPoint();
        event->accept();
        if (keepsOpenOnPress && keepsOpenOnPress(position, event->button())) return;
        // Closed as the button comes up, not now: closing gives the pointer back, and the release
        // would then reach the window under it, a tray item whose host calls Activate as a click
        // ends (Xfce's panel does so for a release it never saw pressed), which would open the
        // window again at once.
        closesOnRelease_ = true;
        emit pressedOutside(position, event->button(), event->modifiers());
        return;
    }
    QWidget::mousePressEvent(event);
}

void MenuBarPopoverWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (closesOnRelease_ && event->buttons() == Qt::NoButton) {
        event->accept();
        hide();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

XWaylandPopupShield* MenuBarPopoverWindow::coveringShield() const {
    return !shields_.empty() && shields_.front()->isVisible() ? shields_.front().get() : nullptr;
}

void MenuBarPopoverWindow::closeEvent(QCloseEvent* event) {
    // Qt closes every popup as the application stops being active, which it says a moment after
    // the focus left its windows. Under a shield that has not had the focus yet, that is the
    // focus the last opening gave up as it closed, not this one's.
    const XWaylandPopupShield* shield = coveringShield();
    if (QGuiApplication::applicationState() != Qt::ApplicationActive && shield && !shield->hasHadFocus()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void MenuBarPopoverWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    closesOnRelease_ = false;
    // Whoever hid the window, nothing of it may stay behind: a clear window left over the desktop
    // would take every click there.
    for (const auto& shield : shields_) {
        if (shield->isVisible()) shield->uncover();
    }
    if (event->spontaneous()) {
        // Hidden by the window system (the window itself stays open to Qt): closed for good, so
        // that it never shows again without what lets it close.
        QMetaObject::invokeMethod(
            this, [this] { hide(); }, Qt::QueuedConnection);
        return;
    }
    if (content_) {
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
    emit closed();
}

}  // namespace vexo
