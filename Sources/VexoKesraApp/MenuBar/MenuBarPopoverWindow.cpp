#include "VexoKesraApp/MenuBar/MenuBarPopoverWindow.hpp"

#include <algorithm>

#include <QHideEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vexo {

MenuBarPopoverWindow::MenuBarPopoverWindow(ContentFactory makeContent)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), makeContent_(std::move(makeContent)) {
    setObjectName("VexoKesra.Popover");
    setWindowTitle("VexoKesra");
    setFixedSize(contentWidth, contentHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

MenuBarPopoverWindow::~MenuBarPopoverWindow() = default;

namespace {

/// `origin` moved just far enough for a window of `size` to lie inside `area` (its top-left
/// corner on it where the window is the larger).
QPoint keptInside(QPoint origin, QSize size, QRect area) {
    return {std::max(area.left(), std::min(origin.x(), area.right() + 1 - size.width())),
            std::max(area.top(), std::min(origin.y(), area.bottom() + 1 - size.height()))};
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
        // The panel runs along the nearest edge; a point on a panel outside the area is nearest
        // to the edge it lies beyond (a negative distance). Panels along the top or the bottom
        // are the usual ones: the last item of a top bar lies nearer the right edge than the
        // top, so a left or right edge wins only where it is less than half as far.
        const int toTop = point.y() - area.top();
        const int toBottom = area.bottom() - point.y();
        const int toLeft = point.x() - area.left();
        const int toRight = area.right() - point.x();
        const int centredX = point.x() - size.width() / 2;
        const int centredY = point.y() - size.height() / 2;
        QPoint origin;
        if (2 * std::min(toLeft, toRight) < std::min(toTop, toBottom)) {
            origin = toLeft <= toRight ? QPoint(point.x() + anchorGap, centredY)
                                       : QPoint(point.x() - anchorGap - size.width(), centredY);
        } else {
            origin = toTop <= toBottom ? QPoint(centredX, point.y() + anchorGap)
                                       : QPoint(centredX, point.y() - anchorGap - size.height());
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

void MenuBarPopoverWindow::open(std::optional<QRect> anchor, std::optional<QPoint> hostPoint, QPoint pointer,
                                QRect availableArea) {
    if (!content_) {
        content_ = makeContent_(this);
        if (content_) layout()->addWidget(content_);
    }
    move(placement(anchor, hostPoint, pointer, availableArea, size()));
    show();
    raise();
    activateWindow();
}

void MenuBarPopoverWindow::mousePressEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint())) {
        emit pressedOutside(event->globalPosition().toPoint(), event->button(), event->modifiers());
    }
    QWidget::mousePressEvent(event);
}

void MenuBarPopoverWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    if (content_) {
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
    emit closed();
}

}  // namespace vexo
