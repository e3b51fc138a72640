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

QPoint MenuBarPopoverWindow::placement(std::optional<QRect> anchor, QPoint pointer, QRect availableArea, QSize size) {
    if (!anchor || anchor->isEmpty()) {
        // Twice the distance to the centre keeps the arithmetic in whole pixels.
        const bool left = 2 * pointer.x() < availableArea.left() + availableArea.right();
        const bool top = 2 * pointer.y() < availableArea.top() + availableArea.bottom();
        const int x = left ? availableArea.left() + cornerMargin : availableArea.right() + 1 - cornerMargin - size.width();
        const int y = top ? availableArea.top() + cornerMargin : availableArea.bottom() + 1 - cornerMargin - size.height();
        // A screen smaller than the window: its top-left corner stays on the screen.
        return {std::max(availableArea.left(), x), std::max(availableArea.top(), y)};
    }
    const QRect reference = *anchor;
    int x = reference.center().x() - size.width() / 2;
    int y = reference.bottom() + 1 + anchorGap;
    if (y + size.height() > availableArea.bottom() + 1 && reference.top() - anchorGap - size.height() >= availableArea.top()) {
        y = reference.top() - anchorGap - size.height();
    }
    x = std::max(availableArea.left(), std::min(x, availableArea.right() + 1 - size.width()));
    y = std::max(availableArea.top(), std::min(y, availableArea.bottom() + 1 - size.height()));
    return {x, y};
}

void MenuBarPopoverWindow::open(std::optional<QRect> anchor, QPoint pointer, QRect availableArea) {
    if (!content_) {
        content_ = makeContent_(this);
        if (content_) layout()->addWidget(content_);
    }
    move(placement(anchor, pointer, availableArea, size()));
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
